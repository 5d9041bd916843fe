With .KEEPSTATE, a target whose command lines differ from those it ran
last is out of date although its file is newer than its dependencies: a
macro given on the command line remakes what uses it, a second run with
the same macro makes nothing, and leaving the macro out again remakes it
once more. A target whose lines stay the same is left alone, and a run
that changes nothing does not write the state file.
=== file makefile
.KEEPSTATE :
FLAGS = -a
all : one two
one :
	@echo making one with $(FLAGS); echo x > one
two :
	@echo making two; echo x > two
=== run
mk392 -r; echo "status $?"
touch -d @946684800 .mk392.state
mk392 -r; echo "same $?"
stat -c %Y .mk392.state
mk392 -r FLAGS=-b; echo "changed $?"
mk392 -r FLAGS=-b; echo "again $?"
mk392 -r; echo "back $?"
=== stdout
making one with -a
making two
status 0
same 0
946684800
making one with -b
changed 0
again 0
making one with -a
back 0
