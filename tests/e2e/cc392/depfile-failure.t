A run that fails, is interrupted or only shows its commands ("-v0")
reports nothing: a failing compile of one of two sources, a failing
link, a phase ending with status 3, a refused command line. A run that
makes no file of a known name ("-E", "-cs", a locate without "-o")
appends nothing either, and the file is not made.
=== file a.c
int a;
=== file b.c
int b;
=== file m.asm
	nop
=== file o.obj
=== run
SIM392_STATUS=c392/a.c=1 cc392 -c a.c b.c; echo "status $?"
SIM392_STATUS=l392=1 cc392 -o x.out o.obj; echo "status $?"
SIM392_STATUS=a392=3 cc392 -c b.c; echo "status $?"
cc392 -c -Q b.c; echo "status $?"
cc392 -v0 -c a.c >/dev/null; echo "status $?"
cc392 -E a.c; echo "status $?"
cc392 -cs a.c m.asm 2>/dev/null; echo "status $?"
cc392 o.obj; echo "status $?"
test -f deps || echo "no report"
=== env
MK392_DEPFILE=@WORK@/deps
=== stdout
status 1
status 1
status 3
status 2
status 0
status 0
status 0
status 0
no report
=== stderr
a.c:
b.c:
cc392: unrecognized option: "-Q"
