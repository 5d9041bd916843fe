With more than one source each file is announced on standard error before
its first phase: all C sources first, then the macro sources, then the
assembler sources, each list in argument order. All objects stay and are
linked in argument order of the sources' kinds.
=== file a.c
int a;
=== file b.src
	nop
=== file c.asm
	nop
=== file d.c
int d;
=== run
cc392 a.c b.src c.asm d.c
echo "status $?"
cat phases.log
ls *.obj
=== stdout
status 0
c392 -f @WORK@/tmp/@T1@ {a.c -o @WORK@/tmp/@T2@ -e}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO a.obj NOPR}
c392 -f @WORK@/tmp/@T1@ {d.c -o @WORK@/tmp/@T2@ -e}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO d.obj NOPR}
m392 @@WORK@/tmp/@T1@ {c.asm TO @WORK@/tmp/@T2@}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO c.obj NOPR}
a392 @@WORK@/tmp/@T1@ {b.src TO b.obj NOPR}
l392 @@WORK@/tmp/@T1@ {LNK TO @WORK@/tmp/@T2@ a.obj b.obj c.obj d.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T1@ {LOC @WORK@/tmp/@T2@}
a.obj
b.obj
c.obj
d.obj
=== stderr
a.c:
d.c:
c.asm:
b.src:
