A macro assembler source (any case of ".asm") goes through the macro
preprocessor with "TO" and the temporary file, then the assembler; its
object X.obj is linked and removed at exit.
=== file X.Asm
	nop
=== run
cc392 X.Asm
echo "status $?"
cat phases.log
ls
=== stdout
status 0
m392 @@WORK@/tmp/@T1@ {X.Asm TO @WORK@/tmp/@T2@}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO X.obj NOPR}
l392 @@WORK@/tmp/@T1@ {LNK TO @WORK@/tmp/@T2@ X.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T1@ {LOC @WORK@/tmp/@T2@}
X.Asm
a.out
home
phases.log
tmp
