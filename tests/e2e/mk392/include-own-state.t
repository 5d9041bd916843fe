An included file has its own conditional state and its own pending rule:
an ifdef left open in it is "missing endif" even if the including file
closes it, and a command line at its top has no rule to belong to.
=== file open.mk
ifdef X
include openif.mk
endif
=== file openif.mk
ifdef X
=== file cmd.mk
all:
include cmdfirst.mk
=== file cmdfirst.mk
	echo x
=== run
mk392 -r -f open.mk X=1; echo "status $?"
mk392 -r -f cmd.mk; echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: openif.mk, line 2: missing endif
mk392: cmdfirst.mk, line 1: rules must be after target
