A precious target is not removed after an interrupted failing command.
=== file makefile
.PRECIOUS: keep
keep:
	+@touch keep; kill -INT $$PPID; exit 2
=== run
mk392 -r; echo "status $?"
ls keep
=== stdout
status 1
keep
=== stderr
mk392: *** Error code 2.

mk392: ***Interrupt.
