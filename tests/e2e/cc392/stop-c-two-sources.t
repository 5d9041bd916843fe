"-c" and "-o" with two sources: the objects take their usual names and
the "-o" name is not used.
=== file a.c
int a;
=== file b.c
int b;
=== run
cc392 -c -o x.obj a.c b.c
echo "status $?"
cat phases.log
ls *.obj
=== stdout
status 0
c392 -f @WORK@/tmp/@T1@ {a.c -o @WORK@/tmp/@T2@ -e}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO a.obj NOPR}
c392 -f @WORK@/tmp/@T1@ {b.c -o @WORK@/tmp/@T2@ -e}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO b.obj NOPR}
a.obj
b.obj
=== stderr
a.c:
b.c:
