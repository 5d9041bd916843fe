An interrupt during a command that succeeds is acted on at the next
check: the run ends with the notice and status 1, and no file is removed.
The command ignores SIGINT, so the signal that mk392 passes on to it does
not end it, and mk392 waits for it.
=== file makefile
all: first second
first:
	+@trap '' INT; touch first; kill -INT $$PPID; sleep 0.2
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
