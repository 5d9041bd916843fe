With MK392_DEPFILE naming a file, a compile appends one line for the
object: the object, a colon, the source and every file reached from it
through #include: "name" beside the including file, then beside the
source, then in the -I directories in order (also those handed on with
-Wc); <name> only in the -I directories; lines in a false #if branch
count too. Each file comes once. A line .ABSENT follows with the places
looked at that held no file, in order, each once: those before the place
of a file found and every place of a name not found (missing.h). Blanks, backslashes and colons in names get a backslash; names
written with '\' are named with '/'. The phases see nothing of it.
The report ends with the phase programs that ran (.PROGRAM) and the
environment variables that decide what they make (.ENV).
=== file src/main.c
#include "board.h"
#include <led.h>
#include "sub dir\x.h"
#include "missing.h"
#if 0
#include "off.h"
#endif
#include "board.h"
int main(void){return 0;}
=== file src/board.h
#include "local.h"
=== file src/local.h
=== file src/off.h
=== file inc/led.h
#include "timer.h"
#include <board.h>
=== file inc/board.h
shadowed by src/board.h for "board.h", found for <board.h>
=== file inc2/timer.h
=== file inc/off.h
=== run
mkdir "src/sub dir" && : >"src/sub dir/x.h"
cc392 -c -Iinc -Wc-Iinc2 src\\main.c
echo "status $?"
cat deps
sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/g' phases.log
=== env
MK392_DEPFILE=@WORK@/deps
=== stdout
status 0
main.obj: src/main.c src/board.h src/local.h inc/led.h inc2/timer.h inc/board.h src/sub\ dir/x.h src/off.h
.ABSENT: inc/timer.h src/timer.h src/missing.h inc/missing.h inc2/missing.h
.PROGRAM: c392 a392
.ENV: CC392OPT CC392BIN
c392 -f @WORK@/tmp/TMP {src/main.c -o @WORK@/tmp/TMP -e -Iinc -Iinc2}
a392 @@WORK@/tmp/TMP {@WORK@/tmp/TMP TO main.obj NOPR}
