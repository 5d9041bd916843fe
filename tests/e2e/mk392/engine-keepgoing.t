Under -k a failed dependency keeps no time: its up-to-date dependent is
left alone, a missing dependent is still made.
=== file makefile
all: up lost
up: bad
	@echo up
lost: bad
	@echo lost
bad:
	+@echo bad; exit 1
=== run
touch up
mk392 -r -k; echo "status $?"
=== stdout
bad
bad
lost
status 1
=== stderr
mk392: *** Error code 1 (ignored)
mk392: *** Error code 1 (ignored)
