Two rule lines with commands for the same name end the run, at the line
that finishes the second rule.
=== file makefile
prog:
	echo one
prog:
	echo two

other:
=== run
mk392 -r
=== stderr
mk392: makefile, line 6: Too many rules defined for target prog
=== status
1
