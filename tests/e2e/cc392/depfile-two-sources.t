Each object of a run gets its line, in the order the sources are
translated: C sources, then macro assembler sources, then assembler
sources. In a macro assembler or assembler source the control INCLUDE
(or IC, in any case, with blanks before the parenthesis, several
controls on one "$" line) names a file, looked for beside the including
file, beside the source, then in the current directory; C lines mean
nothing there. The places looked at in vain (src/top.inc, before top.inc
in the current directory) come last, in one line. The report is appended: runs that end at the same time
each add their lines whole.
The report ends with the phase programs that ran (.PROGRAM) and the
environment variables that decide what they make (.ENV).
=== file a.c
#include "a.h"
=== file a.h
=== file src/v.asm
$NOLIST include (defs.inc) LIST
#include "a.h"
	nop
=== file src/defs.inc
$IC(top.inc)
=== file top.inc
=== file s.src
  $INCLUDE( 'defs.inc' ) ; $INCLUDE(no.inc)
=== file defs.inc
=== run
echo "earlier: line" >deps
cc392 -c a.c src\\v.asm s.src 2>/dev/null
echo "status $?"
cat deps
i=0
while [ $i -lt 20 ]; do cc392 -c -o x$i.obj a.c & i=$((i + 1)); done
wait
sed -n '6,$p' deps | sort | uniq -c | sed 's/^ *//'
=== env
MK392_DEPFILE=deps
=== stdout
status 0
earlier: line
a.obj: a.c a.h
v.obj: src/v.asm src/defs.inc top.inc
s.obj: s.src defs.inc
.ABSENT: src/top.inc
.PROGRAM: c392 a392 m392
.ENV: CC392OPT CC392BIN
21 .ENV: CC392OPT CC392BIN
20 .PROGRAM: c392 a392
1 .PROGRAM: c392 a392 m392
1 x0.obj: a.c a.h
1 x1.obj: a.c a.h
1 x10.obj: a.c a.h
1 x11.obj: a.c a.h
1 x12.obj: a.c a.h
1 x13.obj: a.c a.h
1 x14.obj: a.c a.h
1 x15.obj: a.c a.h
1 x16.obj: a.c a.h
1 x17.obj: a.c a.h
1 x18.obj: a.c a.h
1 x19.obj: a.c a.h
1 x2.obj: a.c a.h
1 x3.obj: a.c a.h
1 x4.obj: a.c a.h
1 x5.obj: a.c a.h
1 x6.obj: a.c a.h
1 x7.obj: a.c a.h
1 x8.obj: a.c a.h
1 x9.obj: a.c a.h
