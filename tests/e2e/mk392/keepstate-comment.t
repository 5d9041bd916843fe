With .KEEPSTATE a comment changed in a header remakes the object that
includes it; the object comes out byte for byte as before (the simulated
compiler writes what the source holds), so the link does not run again,
and the next run has nothing to do. -n shows the link (it cannot know
how the object comes out); a source whose bytes change remakes the link.
=== file makefile
.KEEPSTATE :
CC = cc392
.SUFFIXES: .c .obj
prog.out: main.obj util.obj
	$(CC) -o prog.out main.obj util.obj
.c.obj:
	$(CC) -c $<
=== file main.c
#include "board.h"
int main(void) { return LED; }
=== file util.c
int util;
=== file board.h
/* the LED's port */
#define LED 1
=== run
mk392 -r >/dev/null; echo "first $?"
cp main.obj before.obj
sed 's/port/pin/' board.h > board.new && mv board.new board.h
mk392 -r -n; echo "dry run $?"
mk392 -r; echo "status $?"
cmp -s main.obj before.obj && echo "main.obj as before"
mk392 -r; echo "again $?"
echo "/* the end */" >> main.c
mk392 -r; echo "source $?"
=== stdout
first 0
cc392 -c main.c
cc392 -o prog.out main.obj util.obj
dry run 0
cc392 -c main.c
status 0
main.obj as before
again 0
cc392 -c main.c
cc392 -o prog.out main.obj util.obj
source 0
