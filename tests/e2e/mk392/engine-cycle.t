A dependency cycle ends the run with a message naming the cycle.
=== file makefile
all: aa
aa: bb
	echo a
bb: cc
cc: aa
=== run
mk392 -r; echo "status $?"
=== stdout
status 1
=== stderr
mk392: Circular dependency: aa -> bb -> cc -> aa
