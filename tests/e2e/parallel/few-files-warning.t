The warning about open files comes only when a target waits for want of
a place that the -j count had room for, once, in correct grammar: -j 9999
over three targets warns of nothing (whatever the limit of open files
allows, the build never runs more than three at once), nor does -j 4 with
room for one target at a time when only one target is to be made; with
three targets it says "only 1 target".
=== file makefile
all: t1 t2 t3
t1 t2 t3:
	@echo $@
=== run
mk392 -r -j 9999 > out
echo "status $?"
sort out
(ulimit -n 16 && mk392 -r -j 4 t1 > out)
echo "status $?"
(ulimit -n 16 && mk392 -r -j 4 > out)
echo "status $?"
sort out
=== stdout
status 0
t1
t2
t3
status 0
status 0
t1
t2
t3
=== stderr
-j 4: only 1 target at a time, for want of open files (warning)
