-W x.c makes x.c count as just made: every target that depends on it is
out of date, and x.c's own rule is not looked at.
=== file makefile
prog: x.obj
	echo link
x.obj: x.c
	echo compile
	@touch x.obj
x.c:
	echo never
=== run
touch -t 200001010000 x.c
touch -t 200101010000 x.obj prog
mk392 -r
echo "--"
mk392 -r -W x.c prog
=== stdout
--
echo compile
compile
echo link
link
