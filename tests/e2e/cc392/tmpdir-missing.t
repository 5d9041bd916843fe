When the temporary directory does not exist, the first temporary file
cannot be created: "cannot create" with its name, status 2, no phase.
=== file a.c
int a;
=== env
TMPDIR=@WORK@/none
=== run
cc392 a.c
echo "status $?"
=== stdout
status 2
=== stderr
cc392: cannot create "@WORK@/none/@T1@"
