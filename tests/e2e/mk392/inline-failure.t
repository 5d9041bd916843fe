An inline file is removed before the command's status is looked at, so
a failing command leaves nothing in TMPDIR.
=== file makefile
all:
	sh <<EOF
	exit 4
	EOF
=== run
mk392
echo "status $?"
=== stdout
sh @WORK@/tmp/@T1@
status 1
=== stderr
mk392: *** Error code 4.
