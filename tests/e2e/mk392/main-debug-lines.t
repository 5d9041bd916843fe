-D shows the makefile lines while they are read.
=== file makefile
all:
	@echo hi
=== run
mk392 -r -D > out.txt; echo "status $?"
grep -c 'echo hi' out.txt
=== stdout
status 0
1
