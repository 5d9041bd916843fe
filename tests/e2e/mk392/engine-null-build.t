Everything up to date: nothing runs, status 0.
=== file makefile
prog: a.obj b.obj
	echo link
a.obj: a.c
	echo a
b.obj: b.c
	echo b
=== run
touch -t 200001010000 a.c b.c
touch -t 200101010000 a.obj b.obj prog
mk392 -r; echo "status $?"
=== stdout
status 0
