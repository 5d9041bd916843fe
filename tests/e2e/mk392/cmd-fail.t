A failing command ends the run with status 1 after "*** Error code N."
and the removal of the half-made target; later commands do not run.
=== file makefile
out:
	touch out
	false
	echo not reached
=== run
mk392
echo "status $?"
ls -I home -I tmp
=== stdout
touch out
false
status 1
makefile
=== stderr
mk392: *** Error code 1.
mk392: out removed.
