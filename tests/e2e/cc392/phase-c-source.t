One C source and nothing else: the compiler writes a temporary file, the
assembler turns it into main.obj, the linker links into a temporary file
and the locator names its output itself. Every phase but the compiler
gets "@" and its argument file; the compiler gets "-f" and the file. The
object of the single source is removed at exit, no announcement is made.
=== file main.c
int main(void){return 0;}
=== run
cc392 main.c
echo "status $?"
cat phases.log
ls
=== stdout
status 0
c392 -f @WORK@/tmp/@T1@ {main.c -o @WORK@/tmp/@T2@ -e}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO main.obj NOPR}
l392 @@WORK@/tmp/@T1@ {LNK TO @WORK@/tmp/@T2@ main.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T1@ {LOC @WORK@/tmp/@T2@}
a.out
home
main.c
phases.log
tmp
