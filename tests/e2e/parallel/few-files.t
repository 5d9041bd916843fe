Under -j 50 with room for only 64 open files, mk392 runs no more targets
at a time than it can collect the output of, says so in one warning line,
and the blocks never mix: 200 targets of four lines each, every target's
lines together and in their order.
=== run
{
  printf 'all:'
  i=0; while [ $i -lt 200 ]; do printf ' t%d' $i; i=$((i+1)); done
  printf '\n'
  i=0; while [ $i -lt 200 ]; do printf 't%d:\n\t+@echo "$@ 1"; echo "$@ 2"\n\t+@echo "$@ 3"; echo "$@ 4"\n' $i; i=$((i+1)); done
} > makefile
(ulimit -n 64 && mk392 -r -j 50 > out 2> err)
echo "status $?"
sed 's/only [0-9]* targets/only N targets/' err
awk '{ t = $1; if (t != last) { if (seen[t]++) print "mixed: " t; last = t; n = 0 } if ($2 != ++n) print "out of order: " $0 }' out
wc -l < out
=== stdout
status 0
-j 50: only N targets at a time, for want of open files (warning)
800
