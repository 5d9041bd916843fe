mk392 --compdb follows the nested makes of a recursive tree and writes
one database for all of it, each entry with the directory its command
runs in: `$(MAKE) -G lib`, `cd drv && $(MAKE) -f drivers.mk` in a shell
line, and cc392 lines that run through the shell: in a pipeline, after
`cd util &&` with redirections, in parentheses (whose `cd` ends with
them). The quotes of a shell line are the shell's. With clangd installed,
`clangd --check` finds every source of the tree clean with the database
written at the top (drv.c includes drv.h through -I../include, found
only from drv/); without it the check is skipped. A nested make that
stops leaves out its own entries only, with a warning; an entry that is
not UTF-8 is left out with a warning, since clang tools would refuse the
whole file.
=== file fw/makefile
CC = cc392
.SUFFIXES: .c .obj
.c.obj:
	$(CC) -c -DTOP $<
all: main.obj libs drivers logged
libs:
	$(MAKE) -G lib
drivers:
	+cd drv && $(MAKE) -f drivers.mk
logged:
	+cc392 -c -DLOGGED log.c | tee log.txt
	+cd util && cc392 -c -I. '-DNAME="x y"' util.c 2>&1 >/dev/null; echo done
	+(cd sub2 && cc392 -c s2.c); cc392 -c back.c
=== file fw/main.c
int main(void) { return 0; }
=== file fw/log.c
int logged;
=== file fw/back.c
int back;
=== file fw/util/util.c
const char *name = NAME;
=== file fw/sub2/s2.c
int s2;
=== file fw/lib/makefile
lib.obj:
	cc392 -c -DLIB lib.c
=== file fw/lib/lib.c
#ifndef LIB
#error LIB
#endif
=== file fw/drv/drivers.mk
drv.obj:
	cc392 -c -I../include drv.c
=== file fw/drv/drv.c
#include "drv.h"
int drv = DRV;
=== file fw/include/drv.h
#define DRV 1
=== file fw/broken.mk
all: ok sub
ok:
	cc392 -c back.c
sub:
	$(MAKE) -f missing.mk
=== run
cd fw
mk392 -r --compdb > compile_commands.json; echo "status $?"
cat compile_commands.json
for source in main.c log.c util/util.c sub2/s2.c back.c lib/lib.c drv/drv.c; do
  if command -v clangd >/dev/null 2>&1; then
    clangd --check="$source" >clangd.log 2>&1 || { echo "$source: clangd failed"; cat clangd.log; }
    grep -q 'Compile command from CDB is' clangd.log || echo "$source: not from the database"
    grep -e 'E\[' -e '\[drv_' clangd.log
  fi
  echo "$source: checked"
done
mk392 -r -f broken.mk --compdb; echo "status $?"
printf 'odd.obj:\n\tcc392 -c caf\351.c\n\tcc392 -c plain.c\n' > odd.mk
mk392 -r -f odd.mk --compdb 2>err; echo "status $?"
LC_ALL=C sed 's/\xe9/<e9>/' err
=== stdout
status 0
[
{"directory": "@WORK@/fw", "file": "main.c", "arguments": ["clang", "-xc", "-DTOP", "-c", "main.c"]},
{"directory": "@WORK@/fw/lib", "file": "lib.c", "arguments": ["clang", "-xc", "-DLIB", "-c", "lib.c"]},
{"directory": "@WORK@/fw/drv", "file": "drv.c", "arguments": ["clang", "-xc", "-I../include", "-c", "drv.c"]},
{"directory": "@WORK@/fw", "file": "log.c", "arguments": ["clang", "-xc", "-DLOGGED", "-c", "log.c"]},
{"directory": "@WORK@/fw/util", "file": "util.c", "arguments": ["clang", "-xc", "-I.", "-DNAME=\"x y\"", "-c", "util.c"]},
{"directory": "@WORK@/fw/sub2", "file": "s2.c", "arguments": ["clang", "-xc", "-c", "s2.c"]},
{"directory": "@WORK@/fw", "file": "back.c", "arguments": ["clang", "-xc", "-c", "back.c"]}
]
main.c: checked
log.c: checked
util/util.c: checked
sub2/s2.c: checked
back.c: checked
lib/lib.c: checked
drv/drv.c: checked
[
{"directory": "@WORK@/fw", "file": "back.c", "arguments": ["clang", "-xc", "-c", "back.c"]}
]
status 0
[
{"directory": "@WORK@/fw", "file": "plain.c", "arguments": ["clang", "-xc", "-c", "plain.c"]}
]
status 0
--compdb: odd.obj: caf<e9>.c: not UTF-8, left out (warning)
=== stderr
mk392: cannot open missing.mk
--compdb: sub: the nested make stopped; its entries are left out (warning)
