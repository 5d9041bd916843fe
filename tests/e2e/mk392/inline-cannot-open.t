When an inline file cannot be created, the run ends with "cannot open"
and the file's name.
=== file makefile
all:
	cat <<EOF
	x
	EOF
=== env
TMPDIR=@WORK@/nodir
=== run
mk392
echo "status $?"
=== stdout
status 1
=== stderr
mk392: cannot open @WORK@/nodir/@T1@
