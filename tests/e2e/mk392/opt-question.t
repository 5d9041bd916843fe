-q runs and shows nothing; the status is 1 when a run would run the
commands of some target, else 0: an up-to-date goal with existing, older
dependencies ends with 0 as one without dependencies does.
=== file makefile
missing:
	echo never
uptodate: dep
	echo never
alone:
	echo never
=== run
touch -t 200001010000 dep
touch -t 200101010000 uptodate alone
mk392 -r -q missing; echo "missing $?"
mk392 -r -q uptodate; echo "uptodate $?"
mk392 -r -q alone; echo "alone $?"
mk392 -r -q -t missing; echo "touch $?"
test -f missing || echo not made
=== stdout
missing 1
uptodate 0
alone 0
touch 1
not made
