What a nested run leaves to the program after it is the same under -j 2,
where it runs in a copy of mk392, as serially: a variable it exported is
in the environment of the later commands (and the outer run's lookup of
that name takes it), and its -r stays in force for later nested runs,
which then read no mk392.mk (-DD shows the lines of each file read).
=== file makefile
all: first second
first:
	mk392 -r -f sub.mk
	+echo env $$EXPORTED
	@echo macro $(EXPORTED)
second: first
	mk392 -DD -f sub2.mk
=== file sub.mk
EXPORTED = fromsub
export EXPORTED
sub:
	@echo sub
=== file sub2.mk
sub2:
	@echo sub2
=== run
mk392 > serial 2>&1
echo "serial: status $?"
mk392 -j2 > parallel 2>&1
echo "-j2: status $?"
cmp serial parallel && cat parallel
=== stdout
serial: status 0
-j2: status 0
mk392 -r -f sub.mk
sub
echo env $EXPORTED
env fromsub
macro fromsub
mk392 -DD -f sub2.mk
>>>>>>>>>>>>>> Reading sub2.mk
sub2:
	@echo sub2
>>>>>>>>>>>>>> End of  sub2.mk
sub2
