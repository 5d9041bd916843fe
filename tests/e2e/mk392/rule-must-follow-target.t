A command line needs a pending rule: a macro definition ends the rule, so
a command line after it is an error, as is one at the top of the file.
Blank and comment lines do not end the rule.
=== file makefile
all:

# comment
	@echo fine
X = 1
	@echo orphan
=== file top.mk
	@echo first line
=== run
mk392 -r; echo "status $?"
mk392 -r -f top.mk; echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: makefile, line 6: rules must be after target
mk392: top.mk, line 1: rules must be after target
