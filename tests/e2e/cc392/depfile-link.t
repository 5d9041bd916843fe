The report of a link and locate names what was read for the located
object: the objects, the other files (libraries) and the linker's and
locator's command files given; a standard library that is not in the
current directory is not named (the linker finds it elsewhere). Files of
the run's own (the object of a lone source, the linked and the located
object that the formatter reads) get no line: each output names what
they were made from. The formatter alone names the .out file it reads.
The report ends with the phase programs that ran (.PROGRAM) and the
environment variables that decide what they make (.ENV).
=== file main.obj
=== file led.obj
=== file lib/rt.lib
=== file np/c392s.lib
=== file cmd.ili
=== file cmd.ilo
=== file one.c
#include "one.h"
=== file one.h
=== file old.lno
=== run
cc392 -o p.out main.obj led.obj lib\\rt.lib cmd.ili cmd.ilo
cc392 -cl -o p.lno main.obj
cc392 -ihex -o p.hex one.c old.lno
cc392 -srec p.out
cc392 -cf -o q.out one.c
echo "status $?"
cat deps
=== env
MK392_DEPFILE=deps
=== stdout
status 0
p.out: main.obj led.obj lib/rt.lib np/c392s.lib cmd.ili cmd.ilo
.PROGRAM: l392
.ENV: CC392OPT CC392BIN
p.lno: main.obj np/c392s.lib
.PROGRAM: l392
.ENV: CC392OPT CC392BIN
p.hex: old.lno one.c one.h np/c392s.lib
.PROGRAM: c392 a392 l392 ihex392
.ENV: CC392OPT CC392BIN
a.sre: p.out
.PROGRAM: srec392
.ENV: CC392OPT CC392BIN
q.out: one.c one.h np/c392s.lib
.PROGRAM: c392 a392 l392
.ENV: CC392OPT CC392BIN
