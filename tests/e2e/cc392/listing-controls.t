The locator's listing control: a listing control with a parameter; else
"NOPR" when listings were switched off last; else, with an output
format, "PR(" and the "-o" name without directory and extension, or
"PR(a)"; else nothing. "PR" alone does not count for the locator. With
"-c" the listing control goes to the assembler, after "NOPR". (The
temporary names are shown as TMP.)
=== file x.lno
lno
=== file a.c
int a;
=== run
cc392 -v0 x.lno | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno PR | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno 'print(my)' | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno 'print(my)' noprint | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno -ieee nopr | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno nopr 'pr(z)' -ihex | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno -srec -o out/prog.s28 | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 x.lno -ihex | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 -c a.c 'pr(a.lst)' pr | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
cc392 -v0 -c a.c 'pr(lst)' | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
=== stdout
+ l392 LOC x.lno
+ l392 LOC x.lno
+ l392 LOC x.lno PR(my)
+ l392 LOC x.lno NOPR
+ l392 LOC TO @WORK@/tmp/TMP x.lno NOPR
+ ieee392 @WORK@/tmp/TMP a.abs
+ l392 LOC TO @WORK@/tmp/TMP x.lno PR(z)
+ ihex392 @WORK@/tmp/TMP a.hex
+ l392 LOC TO @WORK@/tmp/TMP x.lno PR(prog)
+ srec392 @WORK@/tmp/TMP out/prog.s28
+ l392 LOC TO @WORK@/tmp/TMP x.lno PR(a)
+ ihex392 @WORK@/tmp/TMP a.hex
+ c392 a.c -o @WORK@/tmp/TMP -e
+ a392 @WORK@/tmp/TMP TO a.obj NOPR PR
+ c392 a.c -o @WORK@/tmp/TMP -e
+ a392 @WORK@/tmp/TMP TO a.obj NOPR PR(lst)
