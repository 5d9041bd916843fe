Under -k a failing command, even one with the '-' prefix, abandons the
rest of its target's commands; the other targets are still made.
=== file makefile
all: first second
first:
	-false
	echo not run
second:
	echo second made
=== run
mk392 -k
echo "status $?"
=== stdout
false
echo second made
second made
status 0
=== stderr
mk392: *** Error code 1 (ignored)
