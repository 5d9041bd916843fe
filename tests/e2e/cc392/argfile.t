An argument file gives one argument a line, blanks included, read at
once where "-f" stands; files nest, and reading goes on in the file that
named them. The lines "-o" and x.out work like the words -o x.out; the
lines "-Wa" and -foo hand -foo to the assembler.
=== file a.src
	nop
=== file args
-Wa
-foo
-f
inner
-o
x.out
=== file inner
-Wa-in
=== run
cc392 -v0 -Wa-first -f args -Wa-last a.src
=== stdout
+ a392 a.src TO a.obj NOPR -first -foo -in -last
+ l392 LNK TO @WORK@/tmp/@T1@ a.obj np/c392s.lib np/f392s.lib
+ l392 LOC TO x.out @WORK@/tmp/@T1@
