-G changes to the directory before the makefile is read; the commands
run there.
=== file sub/makefile
all:
	@echo in sub
	@ls
=== run
mk392 -r -G sub; echo "status $?"
mk392 -r -G nosuch; echo "status $?"
=== stdout
in sub
makefile
status 0
status 1
=== stderr
mk392: -G: No such file or directory
