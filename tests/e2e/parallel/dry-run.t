Under -n, -q and -t nothing runs at the same time: -j changes nothing in
what they print, -d and -D included (the temporary names and the -d times
of the two runs are masked: they hold the time the run started).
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
run() { { mk392 -r "$@" 2>&1; echo "status $?"; } | sed -e 's/mk[0-9a-f]*[a-z]*\.tmp/TMP/g' -e 's/(0x[0-9a-f.]*)/(TIME)/g'; }
for opts in "-n" "-n -d" "-n -dd -D" "-q" "-t"; do
  run $opts > serial.out
  [ "$opts" = "-t" ] && rm -f *.obj prog.out prog.hex
  run -j4 $opts > parallel.out
  [ "$opts" = "-t" ] && rm -f *.obj prog.out prog.hex
  if cmp -s serial.out parallel.out; then
    echo "$opts: same ($(wc -l < serial.out) lines, $(tail -1 serial.out))"
  else
    echo "$opts: differs"; diff serial.out parallel.out
  fi
done
=== stdout re
-n: same \(\d+ lines, status 0\)
-n -d: same \(\d+ lines, status 0\)
-n -dd -D: same \(\d+ lines, status 0\)
-q: same \(1 lines, status 1\)
-t: same \(6 lines, status 0\)
