An interrupt during a command whose child then fails: the failure is
reported, the half-made target removed, then the interrupt notice.
=== file makefile
half:
	+@touch half; kill -INT $$PPID; exit 3
=== run
mk392 -r; echo "status $?"
test -f half || echo gone
=== stdout
status 1
gone
=== stderr
mk392: *** Error code 3.
mk392: half removed.

mk392: ***Interrupt.
