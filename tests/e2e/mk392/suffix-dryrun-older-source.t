With -n, an object whose existing source is older still counts as made
(its result is 1) and gets the time now: the dry run shows the link,
which a real run leaves alone.
=== file makefile
.SUFFIXES: .c .obj
.c.obj:
	echo cc $<
prog: x.obj
	echo link
=== run
touch -t 200001010000 x.c
touch -t 200101010000 x.obj prog
mk392 -r -n
echo --
mk392 -r
=== stdout
echo link
--
