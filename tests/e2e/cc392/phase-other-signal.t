A phase ended by a signal other than the interrupt has failed: the run
stops before the next stage with status 1 and does not count it as a
success. (The phase here is a script found through CC392BIN.)
=== file bin/c392
#!/bin/sh
kill -TERM $$
=== file a.c
int a;
=== env
CC392BIN=@WORK@/bin
=== run
chmod +x bin/c392
cc392 a.c
echo "status $?"
ls
=== stdout
status 1
a.c
bin
home
tmp
