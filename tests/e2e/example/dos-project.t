The DOS project example (sources in src\, objects in obj\, names with '\'
in the rules, a makefile and config.mk with CR LF line ends, an inline
argument file for the link) builds the same HEX file as the blinky
example, is up to date on a second run, and rebuilds exactly what
depends on a changed source.

The case copies examples/dos-project and examples/blinky from the source
tree, which it finds as @BIN@/../../examples (the build tree lies directly
in the source tree). Temporary names become mk-tmp.
=== env
EXAMPLES=@BIN@/../../examples
=== run
mkdir dos blinky
cp -R "$EXAMPLES/dos-project/." dos || exit 1
cp -R "$EXAMPLES/blinky/." blinky || exit 1
show() {
  "$@" 2>&1 | sed 's/mk[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/mk-tmp/g'
}
cr=$(printf '\r')
for f in makefile config.mk; do
  echo "dos/$f: $(grep -c "$cr\$" "dos/$f") of $(wc -l <"dos/$f" | tr -d ' ') lines end in CR LF"
done
for f in main.c led.c led.h timer.c timer.h board.h startup.src vectors.asm; do
  cmp -s "blinky/$f" "dos/src/$f" || echo "dos/src/$f differs from blinky/$f"
done
echo "--- dos-project"
cd dos
show mk392
echo "--- blinky"
(cd ../blinky && mk392 >/dev/null) || echo "blinky failed"
cmp blinky.hex ../blinky/blinky.hex && echo "the two HEX files are the same"
echo "--- second build"
show mk392
echo "--- src\\led.c changed"
touch -t 200001010000 src/*
touch -t 200101010000 obj/*.obj obj/blinky.out blinky.hex
touch src/led.c
show mk392
cmp blinky.hex ../blinky/blinky.hex && echo "the two HEX files are the same"
echo "--- clean"
show mk392 clean
ls obj
=== stdout re
dos/makefile: ([0-9]+) of \1 lines end in CR LF
dos/config.mk: ([0-9]+) of \1 lines end in CR LF
--- dos-project
cc392 -c -Ms -o obj\\main\.obj src\\main\.c
cc392 -c -Ms -o obj\\led\.obj src\\led\.c
cc392 -c -Ms -o obj\\timer\.obj src\\timer\.c
cc392 -c -o obj\\startup\.obj src\\startup\.src
cc392 -c -o obj\\vectors\.obj src\\vectors\.asm
cc392 -Ms -o obj\\blinky\.out -f @WORK@/tmp/mk-tmp
cc392 -ihex -o blinky\.hex obj\\blinky\.out
--- blinky
the two HEX files are the same
--- second build
--- src\\led\.c changed
cc392 -c -Ms -o obj\\led\.obj src\\led\.c
cc392 -Ms -o obj\\blinky\.out -f @WORK@/tmp/mk-tmp
cc392 -ihex -o blinky\.hex obj\\blinky\.out
the two HEX files are the same
--- clean
rm -f obj/\*\.obj obj/blinky\.out blinky\.hex blinky\.sre blinky\.abs
readme\.txt
