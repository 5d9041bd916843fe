The first colon of the first word holding one ends the targets; it may be
attached to either side ("all:bee cee"). A letter and a colon at the start
of a word are a drive, so "c:/src/x.obj:" is one target.
=== file makefile
all:bee c:/src/x.obj
	@echo all
bee :xx
	@echo bee
c:/src/x.obj : xx
	@echo drive target
xx:
=== run
mk392 -r -n
=== stdout
echo bee
echo drive target
echo all
