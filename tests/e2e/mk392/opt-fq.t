'-fq file' reads file and ignores the q: the command runs.
=== file file
all:
	echo ran
=== run
mk392 -r -fq file
echo "status $?"
=== stdout
echo ran
ran
status 0
