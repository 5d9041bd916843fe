Dependencies of a name accumulate over rule lines, in the order written;
the commands come from the one line that has them.
=== file makefile
prog: one
prog: two
	@echo prog
prog: three
one two three:
	@echo $@
=== run
mk392 -r
=== stdout
one
two
three
prog
