Inline files under -j: every running target has its own (the names never
collide), each holds that target's text, and each is gone when its command
has run; so is each temporary command file.
=== file makefile
TMP_CCPROG = cc392
TMP_CCOPT = -f
all: t1 t2 t3 t4 t5 t6
t1 t2 t3 t4 t5 t6:
	+sleep 0.1; cat <<EOF > $@
	text of $@
	EOF
	@cc392 -v0 -c $@.c -DNAME_OF_THE_TARGET=$@ -DA_LONG_DEFINITION_THAT_MAKES_THE_LINE_LONG -DANOTHER_ONE_OF_THEM_TOO -DAND_ONE_MORE_TO_BE_SURE_IT_IS_LONG
=== run
mk392 -r -j6 > out 2>&1
echo "status $?"
cat t1 t2 t3 t4 t5 t6
grep -c 'using temporary file' out
grep -o 'NAME_OF_THE_TARGET=t.' out | sort
ls tmp
=== stdout
status 0
text of t1
text of t2
text of t3
text of t4
text of t5
text of t6
6
NAME_OF_THE_TARGET=t1
NAME_OF_THE_TARGET=t2
NAME_OF_THE_TARGET=t3
NAME_OF_THE_TARGET=t4
NAME_OF_THE_TARGET=t5
NAME_OF_THE_TARGET=t6
