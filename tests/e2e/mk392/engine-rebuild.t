A newer source remakes its object and the targets above it, once
each, dependencies first; ? names the newer dependencies.
=== file makefile
prog: a.obj b.obj lib
	@echo link $?
a.obj: a.c lib
	@echo a
b.obj: b.c lib
	@echo b
	@touch b.obj
lib:
	@echo lib
=== run
touch -t 200001010000 a.c b.c lib
touch -t 200101010000 a.obj b.obj prog
touch b.c
mk392 -r; echo "status $?"
=== stdout
b
link b.obj
status 0
