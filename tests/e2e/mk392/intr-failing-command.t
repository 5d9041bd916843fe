An interrupt during a command whose child then fails: the failure is
reported, the half-made target removed, then the interrupt notice. The
command ignores SIGINT, so the signal that mk392 passes on to it does not
end it before it fails with its own status.
=== file makefile
half:
	+@trap '' INT; touch half; kill -INT $$PPID; sleep 0.2; exit 3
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
