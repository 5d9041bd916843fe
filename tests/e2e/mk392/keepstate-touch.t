With .KEEPSTATE a file whose time changed and whose bytes did not (a
touch, a checkout of the same text) makes nothing again, neither a run
nor -q nor -n, whether it is a source, a header that only the state
knows or an object; the state keeps the new time, so the next run reads
no file. A source edited afterwards is still seen.
=== file makefile
.KEEPSTATE :
CC = cc392
.SUFFIXES: .c .obj
prog.out: main.obj util.obj
	$(CC) -o prog.out main.obj util.obj
.c.obj:
	$(CC) -c $<
=== file main.c
#include "a.h"
int main(void) { return 0; }
=== file util.c
int util;
=== file a.h
/* a */
=== run
mk392 -r >/dev/null; echo "first $?"
for f in main.c a.h main.obj; do
  echo "-- $f"
  touch $f
  mk392 -r -q; echo "question $?"
  mk392 -r -n; echo "dry run $?"
  mk392 -r; echo "status $?"
done
echo "-- util.c edited"
echo "int more;" >> util.c
mk392 -r; echo "status $?"
=== stdout
first 0
-- main.c
question 0
dry run 0
status 0
-- a.h
question 0
dry run 0
status 0
-- main.obj
question 0
dry run 0
status 0
-- util.c edited
cc392 -c util.c
cc392 -o prog.out main.obj util.obj
status 0
