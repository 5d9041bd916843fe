Symbolic links planted in TMPDIR under the names the programs will pick
next are never followed or opened: the programs skip those names and
use the next letters, the file a link points to keeps its contents, and
a dangling link's target is never created. The names come from the clock
(twentieths of a second since 1970, the milliseconds wrapping at 2^32),
so a link is planted under the first name of every tick of the next half
minute, for both prefixes: every other tick's link points at victim, the
others nowhere.
=== file makefile
all:
	cat <<END > out.txt
	made
	END
=== file main.c
int main(void){return 0;}
=== file victim
precious
=== run
awk 'BEGIN {
  srand(); now = srand()
  for (ms = (now - 1) * 1000; ms < (now + 30) * 1000; ms += 10) {
    t = int((ms % 4294967296) / 50) % 268435456
    if (t in seen) continue
    seen[t] = 1
    print substr(sprintf("%07x", t), 3) "a", t % 2
  }
}' > stems
while read s odd; do
  to=../absent
  [ "$odd" = 1 ] && to=../victim
  ln -s $to tmp/mk$s.tmp
  ln -s $to tmp/cc$s.tmp
done < stems
mk392 -r > mk.out
echo "mk392 status $?"
cc392 -c main.c
echo "cc392 status $?"
cat out.txt victim
test -e absent || echo "absent stays absent"
# The letter after the digits of each name used.
sed -n 's/.*mk[0-9a-f]\{5\}\([a-z]\)\.tmp.*/mk \1/p' mk.out
tr ' {}' '\n\n\n' < phases.log | sed -n 's/.*cc[0-9a-f]\{5\}\([a-z]\)\.tmp$/cc \1/p' | sort -u
find tmp -type l | while read f; do rm "$f"; done
ls tmp | wc -l
=== stdout
mk392 status 0
cc392 status 0
made
precious
absent stays absent
mk b
cc b
cc c
0
