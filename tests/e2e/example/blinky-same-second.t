A build and then another with MODEL=l, one right after the other (well
within one second): the second makes the C objects with the large model,
the link, and the HEX file from the new link, which is newer than the HEX
file by a fraction of a second. blinky.hex is then byte for byte that of
a clean build with MODEL=l; mk392 -q MODEL=l answers 1 before that build
and 0 after it.

The case copies examples/blinky from the source tree. It assumes that the
build tree lies directly in the source tree (build/, build-NAME/), so that
the example is @BIN@/../../examples/blinky.
=== env
EXAMPLE=@BIN@/../../examples/blinky
=== run
mkdir clean
cp -R "$EXAMPLE/." . || exit 1
cp -R "$EXAMPLE/." clean || exit 1
mk392 -s; echo "small $?"
mk392 -s -q MODEL=l; echo "question before $?"
: >"$SIM392_LOG"
mk392 -s MODEL=l; echo "large $?"
sed 's/ .*//' "$SIM392_LOG"
mk392 -s -q MODEL=l; echo "question after $?"
(cd clean && mk392 -s MODEL=l); echo "clean $?"
cmp blinky.hex clean/blinky.hex && echo "blinky.hex as a clean build's"
=== stdout
small 0
question before 1
large 0
c392
a392
c392
a392
c392
a392
l392
l392
ihex392
question after 0
clean 0
blinky.hex as a clean build's
