With .KEEPSTATE, a change of a header that no source includes remakes
nothing.
=== file makefile
.KEEPSTATE :
CC = cc392
CFLAGS = -Iinc
.SUFFIXES: .c .obj
prog.out: main.obj util.obj
	$(CC) -o prog.out main.obj util.obj
.c.obj:
	$(CC) -c $(CFLAGS) $<
=== file main.c
#include "a.h"
#include <b.h>
int main(void) { return 0; }
=== file util.c
int util;
=== file a.h
#include "c.h"
=== file c.h
/* c */
=== file inc/b.h
/* b */
=== file d.h
/* no source includes this */
=== run
touch -t 200001010000 *.c *.h inc/*.h
mk392 -r >/dev/null; echo "first $?"
# The outputs are older than a file touched now, whatever second the first
# build ran in.
touch -t 200101010000 *.obj prog.out
touch d.h
mk392 -r
echo "status $?"
mk392 -r
echo "again $?"
=== stdout
first 0
status 0
again 0
