A normal run ends with 0, a fatal error with 1.
=== file makefile
ok:
	@echo fine
=== run
mk392 -r; echo "status $?"
mk392 -r nothing; echo "status $?"
=== stdout
fine
status 0
status 1
=== stderr
mk392: Don't know how to make nothing
