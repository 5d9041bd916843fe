The blinky example builds from scratch, is up to date on a second run,
and after a change of one source makes exactly that object, the link and
the HEX file again. It keeps the state of its builds (.KEEPSTATE): a
change of board.h, which every C source includes and no rule names,
makes the three C objects again, and so does a switch to DEBUG=1 and
back (with the assembler objects, whose lines change too). What a remade
target depends on decides by its bytes: the simulated compiler writes the
same objects after a header changed, so the link does not run, and the
program linked with DEBUG=1 has the same bytes, so the HEX file stays.

The case copies examples/blinky from the source tree. It assumes that the
build tree lies directly in the source tree (build/, build-NAME/), so that
the example is @BIN@/../../examples/blinky.

Temporary names are made from the clock, so two cc392 runs within the
same twentieth of a second share names; the script turns every temporary
name into mk-tmp or cc-tmp to keep the expected output fixed.
=== env
EXAMPLE=@BIN@/../../examples/blinky
=== run
cp -R "$EXAMPLE/." . || exit 1
# Runs a command, shows its output with fixed temporary names and its status.
show() {
  "$@" >out.txt 2>&1
  status=$?
  sed -e 's/mk[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/mk-tmp/g' \
      -e 's/cc[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/cc-tmp/g' out.txt
  echo "status $status"
}
# Checks every record of an Intel HEX file: form, length, checksum, and a
# single end record on the last line.
checkhex() {
  awk '
    function byte(s, i) {
      return (index(digits, substr(s, i, 1)) - 1) * 16 + index(digits, substr(s, i + 1, 1)) - 1
    }
    BEGIN { digits = "0123456789ABCDEF"; bad = 0; data = 0; ended = 0 }
    {
      line = toupper($0)
      if (ended) { bad = 1; next }
      if (line !~ /^:[0-9A-F]+$/ || length(line) < 11) { bad = 1; next }
      rec = substr(line, 2)
      if (length(rec) != 2 * (byte(rec, 1) + 5)) { bad = 1; next }
      sum = 0
      for (i = 1; i < length(rec); i += 2) sum += byte(rec, i)
      if (sum % 256 != 0) bad = 1
      type = substr(rec, 7, 2)
      if (type == "00") data++
      else if (type == "01") ended = 1
    }
    END {
      if (NR == 0 || bad || !ended || data == 0) print FILENAME ": not valid Intel HEX"
      else print FILENAME ": valid Intel HEX"
    }' "$1"
}
# The sources are old, so everything the builds make is newer.
touch -t 200001010000 *.c *.h *.src *.asm config.mk makefile
echo "--- first build"
show mk392
checkhex blinky.hex
echo "--- second build"
: >"$SIM392_LOG"
show mk392
echo "phases run: $(wc -l <"$SIM392_LOG" | tr -d ' ')"
echo "--- led.c changed"
# Set the outputs back in time as well, then edit one source: it is newer
# than its object whatever second the first build ran in.
touch -t 200101010000 *.obj blinky.out blinky.hex
echo "/* edited */" >> led.c
show mk392
sed -e 's/cc[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/cc-tmp/g' "$SIM392_LOG"
checkhex blinky.hex
echo "--- board.h changed"
touch -t 200101010000 *.obj blinky.out blinky.hex
echo "/* edited */" >> board.h
show mk392
for flags in DEBUG=1 ""; do
  echo "--- mk392 ${flags:-without DEBUG}"
  touch -t 200101010000 *.obj blinky.out blinky.hex
  show mk392 $flags
done
echo "--- FORMAT=srec"
: >"$SIM392_LOG"
show mk392 FORMAT=srec
cat "$SIM392_LOG"
head -n 1 blinky.sre | cut -c 1-2
=== stdout
--- first build
cc392 -c -Ms -o main.obj main.c
cc392 -c -Ms -o led.obj led.c
cc392 -c -Ms -o timer.obj timer.c
cc392 -c -o startup.obj startup.src
cc392 -c -o vectors.obj vectors.asm
cc392 -Ms -o blinky.out -f @WORK@/tmp/mk-tmp
cc392 -ihex -o blinky.hex blinky.out
status 0
blinky.hex: valid Intel HEX
--- second build
status 0
phases run: 0
--- led.c changed
cc392 -c -Ms -o led.obj led.c
cc392 -Ms -o blinky.out -f @WORK@/tmp/mk-tmp
cc392 -ihex -o blinky.hex blinky.out
status 0
c392 -f @WORK@/tmp/cc-tmp {led.c -o @WORK@/tmp/cc-tmp -e -Ms}
a392 @@WORK@/tmp/cc-tmp {@WORK@/tmp/cc-tmp TO led.obj NOPR}
l392 @@WORK@/tmp/cc-tmp {LNK TO @WORK@/tmp/cc-tmp main.obj led.obj timer.obj startup.obj vectors.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/cc-tmp {LOC TO blinky.out @WORK@/tmp/cc-tmp}
ihex392 blinky.out blinky.hex
blinky.hex: valid Intel HEX
--- board.h changed
cc392 -c -Ms -o main.obj main.c
cc392 -c -Ms -o led.obj led.c
cc392 -c -Ms -o timer.obj timer.c
status 0
--- mk392 DEBUG=1
cc392 -c -Ms -g -DDEBUG -o main.obj main.c
cc392 -c -Ms -g -DDEBUG -o led.obj led.c
cc392 -c -Ms -g -DDEBUG -o timer.obj timer.c
cc392 -c DEBUG -o startup.obj startup.src
cc392 -c DEBUG -o vectors.obj vectors.asm
cc392 -Ms DEBUG -o blinky.out -f @WORK@/tmp/mk-tmp
status 0
--- mk392 without DEBUG
cc392 -c -Ms -o main.obj main.c
cc392 -c -Ms -o led.obj led.c
cc392 -c -Ms -o timer.obj timer.c
cc392 -c -o startup.obj startup.src
cc392 -c -o vectors.obj vectors.asm
cc392 -Ms -o blinky.out -f @WORK@/tmp/mk-tmp
status 0
--- FORMAT=srec
cc392 -srec -o blinky.sre blinky.out
status 0
srec392 blinky.out blinky.sre
S0
