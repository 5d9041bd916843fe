A phase ending with status 3 ends the driver at once with status 3, even
with more files waiting; the temporary files are removed.
=== file a.c
int a;
=== file b.c
int b;
=== env
SIM392_STATUS=c392/a.c=3
=== run
cc392 a.c b.c
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
ls
=== stdout
status 3
c392 a.c
a.c
b.c
home
phases.log
tmp
=== stderr
a.c:
