-S clears -k whatever their order in one parse: the failing command
ends the run. With -k alone the run goes on and ends with status 1.
=== file makefile
all: bad good
	echo all
bad:
	false
good:
	echo good
=== run
mk392 -r -k -S; echo "status $?"
mk392 -r -S -k; echo "status $?"
mk392 -r -k; echo "status $?"
=== stdout
false
status 1
false
status 1
false
echo good
good
echo all
all
status 1
=== stderr
mk392: *** Error code 1.
mk392: *** Error code 1.
mk392: *** Error code 1 (ignored)
