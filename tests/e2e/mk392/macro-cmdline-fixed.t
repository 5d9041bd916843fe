A definition on the command line is not replaced by the makefile; the
last command-line definition of a name wins.
=== file makefile
X = file
X += more
all:
	@echo $(X)
=== run
mk392 -r X=cmd
mk392 -r X=one X=two
=== stdout
cmd
two
