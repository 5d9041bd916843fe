Every command that begins with the value of MAKE gets the quote treatment
of a nested make command; it runs as a program when its first word is
longer. With MAKE empty, every command is treated so and none is nested.
=== file makefile
MAKE = ec
all:
	echo "a  b"
=== file empty.mk
MAKE =
all:
	echo "c  d"
=== run
mk392
mk392 -f empty.mk
=== stdout
echo a b
a b
echo c d
c d
