A failing command inside a nested run ends the whole program.
=== file makefile
all:
	mk392 -f sub.mk
	@echo not reached
=== file sub.mk
sub:
	false
=== run
mk392
echo "status $?"
=== stdout
mk392 -f sub.mk
false
status 1
=== stderr
mk392: *** Error code 1.
