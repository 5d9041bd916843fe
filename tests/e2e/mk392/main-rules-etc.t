Without a rules file in the current directory or HOME, the one in etc
beside the program's directory is read (it knows .c.obj).
=== file x.c
int x;
=== run
mk392 -n x.obj; echo "status $?"
=== stdout re
cc392 -c.* -o x.obj x.c
status 0
