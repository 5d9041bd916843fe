"-v": before each phase one line on standard output, "+" and the program
path and every argument after a blank. For the compiler the line shows
the whole argument list although the compiler gets "-f" and the argument
file; the formatter gets its words directly.
=== file main.c
int main(void){return 0;}
=== run
cc392 -v -ihex main.c
echo "status $?"
cat phases.log
=== stdout
+ c392 main.c -o @WORK@/tmp/@T1@ -e
+ a392 @WORK@/tmp/@T1@ TO main.obj NOPR
+ l392 LNK TO @WORK@/tmp/@T1@ main.obj np/c392s.lib np/f392s.lib
+ l392 LOC TO @WORK@/tmp/@T2@ @WORK@/tmp/@T1@ PR(a)
+ ihex392 @WORK@/tmp/@T2@ a.hex
status 0
c392 -f @WORK@/tmp/@T3@ {main.c -o @WORK@/tmp/@T1@ -e}
a392 @@WORK@/tmp/@T3@ {@WORK@/tmp/@T1@ TO main.obj NOPR}
l392 @@WORK@/tmp/@T3@ {LNK TO @WORK@/tmp/@T1@ main.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T3@ {LOC TO @WORK@/tmp/@T2@ @WORK@/tmp/@T1@ PR(a)}
ihex392 @WORK@/tmp/@T2@ a.hex
