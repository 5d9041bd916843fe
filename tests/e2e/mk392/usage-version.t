-V shows the version header on standard error even when COPYRIGHT asks
for silence, makes nothing and ends with status 1.
=== file makefile
all:
	echo never
=== run
mk392 -V all
echo "status $?"
=== stdout
status 1
=== stderr
70392 program builder v1.0 r1         
