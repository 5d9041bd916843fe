Controls reach the phases whose keyword lists hold them, upper-cased in
their leading letters with the parameter as written: the macro
preprocessor and the assembler of a macro source, after the assembler's
"NOPR"; GENONLY only through its own keyword; SM1 once to the assembler.
=== file m.asm
	nop
=== run
cc392 -c 'pagelength(60)' 'define(Val)' genonly sm1 -w m.asm
echo "status $?"
cat phases.log
=== stdout
status 0
m392 @@WORK@/tmp/@T1@ {m.asm TO @WORK@/tmp/@T2@ PAGELENGTH(60) DEFINE(Val) GENONLY WA(0)}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO m.obj NOPR PAGELENGTH(60) GENONLY SM1 WA(0)}
