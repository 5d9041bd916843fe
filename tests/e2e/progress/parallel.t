Six targets that take a while, three at a time: whatever the order, each
line drawn counts done no higher than the total, done never goes down,
the total is the six targets throughout; the line is drawn only where a
line starts, never inside a block; taking the line's draws and erases out
leaves the blocks whole, as -j writes them; at the end the line is off
the screen.
=== file makefile
all: t1 t2 t3 t4 t5 t6
t1 t2 t3 t4 t5 t6:
	+@for i in 1 2 3; do echo "$@ line $$i"; sleep 0.03; done
=== env
TERM=xterm
=== run
ptyrun --raw -- mk392 -r -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw > vis
grep -o '<CR>\[[0-9]*/[0-9]*\]' vis | tr -d '<CR>[]' | awk -F/ '
  $1 > $2 { print "done passes total: " $0 }
  $1 < last { print "done goes down: " $0 }
  $2 != 6 { print "total is not 6: " $0 }
  { last = $1; n++ }
  END { if (n < 3) print "too few lines drawn: " n }'
sed 's/^\(<CR>\[[^<]*<EL>\|<CR><EL>\)*//' vis | grep '<CR>\|<EL>'
sed 's/<CR>\[[^<]*<EL>//g; s/<CR><EL>//g' vis > text
awk '{ t = $1; if (t != last) { if (seen[t]++) print "mixed: " t; last = t } }' text
sort text | uniq -c | awk '{ print $1 }' | uniq -c
tr -d '\n' < vis | sed 's/.*<CR>/last: /; s/^last: \[.*/last: the line/; s/^last: <EL>.*/last: an erase/'
echo
=== stdout
status 0
     18 1
last: an erase
