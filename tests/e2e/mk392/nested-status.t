The status of a nested run is not looked at: a nested -q run that finds
its goal out of date does not stop the outer run, and its -q ends with it.
=== file makefile
all:
	mk392 -q -f sub.mk
	echo after
=== file sub.mk
sub:
	echo not shown
=== run
mk392
echo "status $?"
=== stdout
mk392 -q -f sub.mk
echo after
after
status 0
