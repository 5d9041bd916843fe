A command whose program word is one of the words of SHELLCMD runs through
the command interpreter; the comparison is exact.
=== file makefile
SHELLCMD = echo true
all:
	echo a; echo b
	/bin/echo c; echo d
=== run
mk392
=== stdout
echo a; echo b
a
b
/bin/echo c; echo d
c; echo d
