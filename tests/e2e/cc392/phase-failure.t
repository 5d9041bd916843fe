A failing compile of the first of two sources: the second is still
compiled and assembled, nothing is linked, the status is 1. The object
of the second source stays.
=== file a.c
int a;
=== file b.c
int b;
=== env
SIM392_STATUS=c392/a.c=1
=== run
cc392 a.c b.c
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
ls *.obj
=== stdout
status 1
c392 a.c
c392 b.c
a392 @WORK@/tmp/@T1@
b.obj
=== stderr
a.c:
b.c:
