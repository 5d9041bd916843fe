An interrupt during a command that succeeds is acted on at the next
check: the run ends with the notice and status 1, and no file is removed.
=== file makefile
all: first second
first:
	+@touch first; kill -INT $$PPID
second:
	@echo never
=== run
mk392 -r; echo "status $?"
ls first
=== stdout
status 1
first
=== stderr

mk392: ***Interrupt.
