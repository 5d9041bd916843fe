With .KEEPSTATE, a change of a header that a source includes beside it
remakes the object, although no rule names the header: cc392 reports what
each object was made from and mk392 remembers it. The other object and a
second run are left alone.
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
touch a.h
mk392 -r
echo "status $?"
mk392 -r
echo "again $?"
=== stdout
first 0
cc392 -c -Iinc main.c
cc392 -o prog.out main.obj util.obj
status 0
again 0
