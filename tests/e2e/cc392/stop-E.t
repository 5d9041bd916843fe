"-E" (and "-Em") compile only the C sources, without an output name;
macro sources and objects are not touched, nothing is linked.
=== file a.c
int a;
=== file m.asm
	nop
=== file o.obj
obj
=== run
cc392 -E a.c m.asm o.obj
echo "status $?"
cat phases.log
=== stdout
status 0
c392 -f @WORK@/tmp/@T1@ {a.c -e -E}
=== stderr
a.c:
