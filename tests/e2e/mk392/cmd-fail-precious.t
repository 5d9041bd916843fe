A failing command does not remove a target listed under .PRECIOUS.
=== file makefile
.PRECIOUS: out
out:
	touch out
	false
=== run
mk392
echo "status $?"
ls -I home -I tmp
=== stdout
touch out
false
status 1
makefile
out
=== stderr
mk392: *** Error code 1.
