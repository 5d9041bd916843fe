With .KEEPSTATE, gcc -MD -MP -MF $(MK392_DEPFILE), started without a shell,
reports the headers each object includes in its own form, and every one
counts: one after a wrapped line, one with a blank in its name (written
my\ dir), one with a $ (written $$), one that both objects include; the
phony lines of -MP report nothing. The makefile is the README's example
of host-side unit tests. Each change (a comment at the end) remakes the
objects that include the header; they come out as before, so the link is
not run again; a second run makes nothing (of host/fifo_test; check runs
the test each time).
=== needs gcc
=== file makefile
.KEEPSTATE :
.SUFFIXES : .c .o
HOSTCC = gcc
HOSTCFLAGS = -Iinc -Iinc/a_long_directory_name_for_headers
check : host/fifo_test
	host/fifo_test
host/fifo_test : host/fifo_test.o host/fifo.o
	$(HOSTCC) -o $@ host/fifo_test.o host/fifo.o
.c.o :
	$(HOSTCC) -MD -MP -MF $(MK392_DEPFILE) $(HOSTCFLAGS) -c -o $@ $<
=== file host/fifo.c
#include "fifo.h"
#include "board/pins.h"
#include "board/clock_configuration.h"
#include "a_header_with_a_rather_long_name.h"
#include "my dir/x.h"
#include "cost$.h"
int fifo_size(void) { return FIFO_SIZE; }
=== file host/fifo_test.c
#include <stdio.h>
#include "fifo.h"
int main(void) { if (fifo_size() != FIFO_SIZE) return 1; puts("fifo: ok"); return 0; }
=== file inc/fifo.h
#define FIFO_SIZE 16
int fifo_size(void);
=== file inc/board/pins.h
=== file inc/board/clock_configuration.h
=== file inc/a_long_directory_name_for_headers/a_header_with_a_rather_long_name.h
=== file inc/cost$.h
=== run
mkdir "inc/my dir" && : >"inc/my dir/x.h"
names() { sed "s|$TMPDIR/[^ ]*|REPORT|"; }
mk392 -r | names; echo "first $?"
mk392 -r host/fifo_test; echo "again $?"
for header in inc/a_long_directory_name_for_headers/a_header_with_a_rather_long_name.h \
    "inc/my dir/x.h" 'inc/cost$.h' inc/fifo.h; do
  echo "-- $header"
  echo "/* changed */" >>"$header"
  mk392 -r host/fifo_test | names; echo "status $?"
  mk392 -r host/fifo_test; echo "again $?"
done
=== stdout
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo_test.o host/fifo_test.c
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo.o host/fifo.c
gcc -o host/fifo_test host/fifo_test.o host/fifo.o
host/fifo_test
fifo: ok
first 0
again 0
-- inc/a_long_directory_name_for_headers/a_header_with_a_rather_long_name.h
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo.o host/fifo.c
status 0
again 0
-- inc/my dir/x.h
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo.o host/fifo.c
status 0
again 0
-- inc/cost$.h
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo.o host/fifo.c
status 0
again 0
-- inc/fifo.h
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo_test.o host/fifo_test.c
gcc -MD -MP -MF REPORT -Iinc -Iinc/a_long_directory_name_for_headers -c -o host/fifo.o host/fifo.c
status 0
again 0
