With -n an out-of-date target gets the time now, so the targets that
depend on it are shown as out of date too.
=== file makefile
prog: x.obj
	echo link
x.obj: x.c
	echo compile
=== run
touch -t 200101010000 x.c prog
touch -t 200001010000 x.obj
mk392 -r -n
=== stdout
echo compile
echo link
