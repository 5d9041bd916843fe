The exit status of the program is shown as it is; a quoted argument
reaches a program started directly as one argument.
=== file makefile
all:
	-sh -c "exit 3"
	@echo next
=== run
mk392
echo "status $?"
=== stdout
sh -c "exit 3"
next
status 0
=== stderr
mk392: *** Error code 3 (ignored)
