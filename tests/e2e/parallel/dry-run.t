Under -n, -q and -t nothing runs at the same time: -j changes nothing in
what they print, -d and -D included.
=== file makefile
.SUFFIXES: .c .obj
.c.obj:
	cc392 -c $<
all: prog.hex
prog.hex: prog.out
	@cc392 -ihex -o $@ prog.out
prog.out: a.obj b.obj c.obj
	cc392 -o $@ -f <<EOF
	$(separate "\n" $!)
	EOF
=== file a.c
=== file b.c
=== file c.c
=== run
for opts in "-n" "-n -d" "-n -dd -D" "-q" "-t"; do
  mk392 -r $opts > serial.out 2>&1; s=$?
  [ "$opts" = "-t" ] && rm -f *.obj prog.out prog.hex
  mk392 -r -j4 $opts > parallel.out 2>&1; p=$?
  [ "$opts" = "-t" ] && rm -f *.obj prog.out prog.hex
  if cmp -s serial.out parallel.out && [ $s = $p ]; then echo "$opts: same ($(wc -l < serial.out) lines, status $s)"; else echo "$opts: differs"; diff serial.out parallel.out; fi
done
=== stdout re
-n: same \(\d+ lines, status 0\)
-n -d: same \(\d+ lines, status 0\)
-n -dd -D: same \(\d+ lines, status 0\)
-q: same \(0 lines, status 1\)
-t: same \(5 lines, status 0\)
