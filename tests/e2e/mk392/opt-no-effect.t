-b, '--' and '-' alone are accepted and change nothing.
=== file makefile
all:
	@echo ok
=== run
mk392 -r -b -- -; echo "status $?"
=== stdout
ok
status 0
