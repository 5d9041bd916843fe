"<<" as the last word of a command ends the run; an inline file already
written for the command is removed.
=== file makefile
all:
	cat <<
=== file two.mk
all:
	cat <<A <<
	x
	A
=== run
mk392
echo "status $?"
mk392 -f two.mk
echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: << requires a tag name
mk392: << requires a tag name
