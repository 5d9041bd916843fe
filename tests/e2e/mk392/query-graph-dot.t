The DOT text of --graph is accepted by Graphviz: the graph of the blinky
example after one source changed, and names with blanks, quotes and
backslashes (tail\ and lone"quote are made by .DEFAULT), render with
"dot -Tsvg" without a message. Where Graphviz is not installed the case
says so and checks nothing more. The blinky case (tests/e2e/example/
blinky.t) says where the example is found.
=== file odd.mk
all : "two words" back\slash tail\ lone"quote
"two words" :
	echo 1
back\slash :
	echo 2
.DEFAULT:
	echo $@
=== env
EXAMPLE=@BIN@/../../examples/blinky
=== run
cp -R "$EXAMPLE/." . || exit 1
touch -t 200001010000 *.c *.h *.src *.asm config.mk makefile
mk392 >/dev/null || exit 1
touch -t 200101010000 *.obj blinky.out blinky.hex
echo "/* edited */" >> led.c
mk392 --graph >blinky.dot
echo "status $?"
grep -c fillcolor blinky.dot
mk392 -r -f odd.mk --graph >odd.dot
echo "status $?"
if command -v dot >/dev/null 2>&1; then
  for g in blinky odd; do
    dot -Tsvg $g.dot >$g.svg 2>$g.err && test ! -s $g.err && grep -q '<svg' $g.svg &&
      echo "$g: rendered"
  done
else
  echo "blinky: dot not installed"
  echo "odd: dot not installed"
fi
=== stdout re
status 0
3
status 0
blinky: (rendered|dot not installed)
odd: (rendered|dot not installed)
