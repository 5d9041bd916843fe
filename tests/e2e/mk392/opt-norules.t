-r reads no default rules file and gives no warning: without a rule
for x.obj it cannot be made, although the default rules know .c.obj.
=== file x.c
int x;
=== run
mk392 -r x.obj; echo "status $?"
=== stdout
status 1
=== stderr
mk392: Don't know how to make x.obj
