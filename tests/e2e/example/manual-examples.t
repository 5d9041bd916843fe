The examples of mk392(1) run as written: the makefile of EXAMPLES, taken
from the manual page of the source tree (its roff escapes undone), with
the commands shown there (the graph as DOT text, as dot may not be
installed), and the nested make of "Nested makes", `$(MAKE) -G lib -f
lib.mk all`, in a makefile that never defines MAKE.
=== env
MAN=@BIN@/../../doc/mk392.1
=== file config.mk
CFLAGS = -DBOARD=2
=== file main.c
#include "blinky.h"
=== file blinky.h
=== file led.c
=== file startup.asm
=== file lib/lib.mk
all:
	@echo "lib.mk made all"
=== run
# The example block of the manual that holds the text $1.
example() {
  awk -v want="$1" '
    /^\.EX/ { inside = 1; text = ""; next }
    /^\.EE/ { inside = 0; if (index(text, want)) printf "%s", text; next }
    inside { text = text $0 "\n" }' "$MAN" | sed -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g'
}
example 'include config.mk' > makefile
example '$(MAKE) \-G lib' > nested.mk
cat nested.mk
mk392
echo "status $?"
mk392 DEBUG=1 | head -n 1
mk392 -n
mk392 -q; echo $?
mk392 --targets
mk392 --graph | head -n 1
mk392 --compdb | head -n 2
mk392 -f nested.mk
echo "status $?"
=== stdout
library:
	$(MAKE) -G lib -f lib.mk all
cc392 -c -DBOARD=2 -o main.obj main.c
cc392 -c -DBOARD=2 -o led.obj led.c
cc392 -c -o startup.obj startup.asm
cc392 -o blinky.out -f @WORK@/tmp/@T1@
cc392 -ihex -o blinky.hex blinky.out
status 0
0
blinky.hex
blinky.out
main.obj
led.obj
startup.obj
digraph mk392 {
[
{"directory": "@WORK@", "file": "main.c", "arguments": ["clang", "-xc", "-DBOARD=2", "-c", "main.c"]},
mk392 -G lib -f lib.mk all
lib.mk made all
status 0
