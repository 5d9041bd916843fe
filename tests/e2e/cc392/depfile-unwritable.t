A report file that cannot be written costs one warning line; the run
and its status are what they would be without the report.
=== file a.c
int a;
=== run
cc392 -c a.c
echo "status $?"
ls a.obj
=== env
MK392_DEPFILE=@WORK@/no/such/dir/deps
=== stdout
status 0
a.obj
=== stderr
cc392: cannot append to "@WORK@/no/such/dir/deps" (warning)
