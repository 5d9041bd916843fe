A program that cannot be started gives the system's text for the error,
then "*** Error code -1." and status 1; with '-' the run goes on.
=== file makefile
all:
	nosuchprogram392 x
=== file ign.mk
all:
	-nosuchprogram392 x
	@echo goes on
=== run
mk392
echo "status $?"
mk392 -f ign.mk
echo "status $?"
=== stdout
nosuchprogram392 x
status 1
nosuchprogram392 x
goes on
status 0
=== stderr
mk392: No such file or directory
mk392: *** Error code -1.
mk392: No such file or directory
mk392: *** Error code -1 (ignored)
