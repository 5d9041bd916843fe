A backslash before a quote outside quotes makes that quote an ordinary
character: it opens no quoted stretch when the command is cut into words,
as the removal of quotes already reads it. `cc392 -c -DQ=\"q\" -o $@ a.c`
reaches cc392 as six words, -DQ="q" among them, and the compiler runs on
a.c; the same holds where a makefile line's comment is cut, under MAKE
empty (every command gets the quote treatment of nested runs) and after
a value in double quotes handed to a nested run.
=== file makefile
a.obj: a.c
	cc392 -c -DQ=\"q\" -o $@ a.c
CF = -DQ=\"q\" # the comment is not part of the value
words:
	printf "[%s]" $(CF) -o x it\'s a\\"b c" d
	@echo
	mk392 -f sub.mk X='"a b"' show Y=1
empty:
	printf "[%s]" -DQ=\"q\" -o x
	@echo
=== file sub.mk
show:
	+@echo 'X=$(X) Y=$(Y)'
=== file a.c
int x;
=== run
mk392 -r
echo "status $?"
cat phases.log
mk392 -r words
mk392 -r MAKE= empty
=== stdout
cc392 -c -DQ=\"q\" -o a.obj a.c
status 0
c392 -f @WORK@/tmp/@T1@ {a.c -o @WORK@/tmp/@T2@ -e -DQ="q"}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO a.obj NOPR}
printf "[%s]" -DQ=\"q\" -o x it\'s a\\"b c" d
[-DQ="q"][-o][x][it's][a\b c][d]
mk392 -f sub.mk X=\"a b\" show Y=1
X="a b" Y=1
printf [%s] -DQ=\"q\" -o x
[-DQ="q"][-o][x]
