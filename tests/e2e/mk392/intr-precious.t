A precious target is not removed after an interrupted failing command.
(The command ignores the SIGINT that mk392 passes on, so it fails with its
own status.)
=== file makefile
.PRECIOUS: keep
keep:
	+@trap '' INT; touch keep; kill -INT $$PPID; sleep 0.2; exit 2
=== run
mk392 -r; echo "status $?"
ls keep
=== stdout
status 1
keep
=== stderr
mk392: *** Error code 2.

mk392: ***Interrupt.
