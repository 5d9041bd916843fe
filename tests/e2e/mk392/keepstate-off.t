Without .KEEPSTATE nothing is kept: no state file is written, the commands
find no MK392_DEPFILE of mk392's in their environment, and an existing
state file is neither read nor changed.
=== file makefile
all :
	@echo "report file: $${MK392_DEPFILE-none}"; echo x > all
=== file .mk392.state
not a state
=== run
mk392 -r; echo "status $?"
ls -A | grep -v -e home -e tmp -e makefile
cat .mk392.state
=== stdout
report file: none
status 0
.mk392.state
all
not a state
