"-v0": the same lines as "-v", but no phase runs, nothing is announced
on a file of its own, the status is 0, and an object file of the same
name made by an earlier run survives.
=== file main.c
int main(void){return 0;}
=== file main.obj
old object
=== run
cc392 -v0 main.c
echo "status $?"
test -f phases.log || echo "no phase ran"
cat main.obj
=== stdout
+ c392 main.c -o @WORK@/tmp/@T1@ -e
+ a392 @WORK@/tmp/@T1@ TO main.obj NOPR
+ l392 LNK TO @WORK@/tmp/@T1@ main.obj np/c392s.lib np/f392s.lib
+ l392 LOC @WORK@/tmp/@T1@
status 0
no phase ran
old object
