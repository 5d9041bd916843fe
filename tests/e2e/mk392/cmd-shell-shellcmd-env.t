SHELLCMD is also taken from the environment.
=== file makefile
all:
	echo a; echo b
=== env
SHELLCMD=echo
=== run
mk392
=== stdout
echo a; echo b
a
b
