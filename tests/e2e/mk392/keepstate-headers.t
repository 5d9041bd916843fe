With .KEEPSTATE, a change of a header that a source includes remakes the
object, although no rule names the header: cc392 reports what each object
was made from and mk392 remembers it. One case a line: a header beside the
source (a.h), one reached through another header (a.h includes c.h), one
found through an -I directory (#include <b.h>, inc/b.h), and one that no
source includes (d.h), which remakes nothing. The other object and a second
run are left alone, and so is the link: the object comes out byte for byte
as before (the simulated compiler writes what the source holds).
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
for header in a.h c.h inc/b.h d.h; do
  echo "-- $header"
  # Everything as the first build left it, the outputs older than a file
  # touched now, whatever second the first build ran in; then one header
  # changes.
  touch -t 200001010000 *.c *.h inc/*.h
  touch -t 200101010000 *.obj prog.out
  echo "/* edited */" >> "$header"
  mk392 -r
  echo "status $?"
  mk392 -r
  echo "again $?"
done
=== stdout
first 0
-- a.h
cc392 -c -Iinc main.c
status 0
again 0
-- c.h
cc392 -c -Iinc main.c
status 0
again 0
-- inc/b.h
cc392 -c -Iinc main.c
status 0
again 0
-- d.h
status 0
again 0
