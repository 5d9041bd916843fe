The environment is not restored after a nested run: a variable exported
there stays for the later commands, and an outer lookup of that name then
takes its value from the environment.
=== file makefile
all:
	mk392 -f sub.mk
	+echo env $$EXPORTED
	@echo macro $(EXPORTED)
=== file sub.mk
EXPORTED = fromsub
export EXPORTED
sub:
	@echo sub
=== run
mk392
=== stdout
mk392 -f sub.mk
sub
echo env $EXPORTED
env fromsub
macro fromsub
