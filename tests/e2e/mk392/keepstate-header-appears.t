With .KEEPSTATE, a header that appears earlier in the search path than the
one a source was compiled with makes the object out of date: cc392 reports
the places it looked at in vain, and mk392 makes the object again once a
file is there. One such place beside the source (src/board.h), one an
earlier -I directory (inc1/board.h); a header that appears where no search
looks (other/board.h) remakes nothing. Each time, a second run makes
nothing.
=== file makefile
.KEEPSTATE :
CC = cc392
CFLAGS = -Iinc1 -Iinc2
.SUFFIXES: .c .obj
main.obj: src/main.c
	$(CC) -c $(CFLAGS) -o $@ src/main.c
=== file src/main.c
#include "board.h"
int main(void) { return 0; }
=== file inc2/board.h
/* the board the first build uses */
=== run
mkdir inc1 other
mk392 -r; echo "first $?"
for header in other/board.h inc1/board.h src/board.h; do
  echo "-- $header"
  echo "/* a board of its own */" >"$header"
  mk392 -r; echo "status $?"
  mk392 -r; echo "again $?"
done
=== stdout
cc392 -c -Iinc1 -Iinc2 -o main.obj src/main.c
first 0
-- other/board.h
status 0
again 0
-- inc1/board.h
cc392 -c -Iinc1 -Iinc2 -o main.obj src/main.c
status 0
again 0
-- src/board.h
cc392 -c -Iinc1 -Iinc2 -o main.obj src/main.c
status 0
again 0
