A missing dependency that nothing can make is fatal.
=== file makefile
all: gone
	echo never
=== run
mk392 -r; echo "status $?"
=== stdout
status 1
=== stderr
mk392: Don't know how to make gone
