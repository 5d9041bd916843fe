The '+' prefix runs a command through the command interpreter; without it
the program is started directly with the words as its arguments.
=== file makefile
all:
	+echo a; echo b
	echo c; echo d
=== run
mk392
=== stdout
echo a; echo b
a
b
echo c; echo d
c; echo d
