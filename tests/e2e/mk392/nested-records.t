The rules and targets of the outer run do not exist in a nested run.
=== file makefile
all:
	mk392 -f sub.mk helper
helper:
	@echo helper
=== file sub.mk
sub:
	@echo sub
=== run
mk392
echo "status $?"
=== stdout
mk392 -f sub.mk helper
status 1
=== stderr
mk392: Don't know how to make helper
