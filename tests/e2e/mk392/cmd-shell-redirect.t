A command holding '<', '|' or '>' runs through the command interpreter,
also when the character stands inside quotes; other commands start the
program directly ($0 then stays a literal text).
=== file makefile
all:
	echo hi >out.txt
	cat out.txt
	echo a|tr a b
	echo "$$0 <"
	echo "$$0"
=== run
mk392
=== stdout
echo hi >out.txt
cat out.txt
hi
echo a|tr a b
b
echo "$0 <"
/bin/sh <
echo "$0"
$0
