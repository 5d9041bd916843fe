With -n, an object whose existing source is older is not made and keeps
its file's time, so the dry run leaves the link alone, as a real run does.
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
--
