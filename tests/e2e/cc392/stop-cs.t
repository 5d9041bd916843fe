"-cs" stops at assembler source: the compiler and the macro preprocessor
get no output name (they name their output themselves), the listing
control goes to the macro preprocessor only, assembler sources are not
touched and nothing is assembled.
=== file a.c
int a;
=== file m.asm
	nop
=== file s.src
	nop
=== run
cc392 -cs a.c m.asm s.src 'print(lst)'
echo "status $?"
cat phases.log
ls
=== stdout
status 0
c392 -f @WORK@/tmp/@T1@ {a.c -e}
m392 @@WORK@/tmp/@T1@ {m.asm PR(lst)}
a.c
a.src
home
m.asm
m.src
phases.log
s.src
tmp
=== stderr
a.c:
m.asm:
