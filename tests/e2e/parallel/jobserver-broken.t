A jobserver in MAKEFLAGS that cannot be used (descriptors that are not
open, a fifo path that names no fifo or nothing, a fifo anyone may write
to, a word that names no jobserver) gives one warning line and a serial
run: the commands read
mk392's standard input one after another, as they do only in a serial
run. A word that turns the jobserver off (negative descriptors, as GNU
make writes for -j1) gives no warning. When the word before "--" cannot
be used the fifo word after it is tried; the warning is about the first.
=== file makefile
all: t1 t2 t3
t1 t2 t3:
	+@read line; echo "$@ got $$line"
=== file plain
=== file input
one
two
three
=== run
WORKDIR=$(pwd)
mkfifo -m 0666 open
for flags in " -j4 --jobserver-auth=8,9" " -j4 --jobserver-fds=0,1" \
    " -j4 --jobserver-auth=fifo:$WORKDIR/plain" " -j4 --jobserver-auth=fifo:$WORKDIR/none" \
    " -j4 --jobserver-auth=fifo:$WORKDIR/open" \
    " -j4 --jobserver-auth=gmu_1" " -j4 --jobserver-auth=8,9 -- --jobserver-auth=fifo:$WORKDIR/plain" \
    " -j4 --jobserver-auth=-2,-2"; do
  echo "== $flags"
  MAKEFLAGS=$flags mk392 -r < input
  echo "status $?"
done
=== stdout
==  -j4 --jobserver-auth=8,9
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-fds=0,1
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=fifo:@WORK@/plain
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=fifo:@WORK@/none
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=fifo:@WORK@/open
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=gmu_1
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=8,9 -- --jobserver-auth=fifo:@WORK@/plain
t1 got one
t2 got two
t3 got three
status 0
==  -j4 --jobserver-auth=-2,-2
t1 got one
t2 got two
t3 got three
status 0
=== stderr
cannot use the jobserver: descriptor 8 is not open; one target at a time (warning)
cannot use the jobserver: descriptor 0 is not a pipe; one target at a time (warning)
cannot use the jobserver: @WORK@/plain is not a fifo; one target at a time (warning)
cannot use the jobserver: cannot open @WORK@/none: No such file or directory; one target at a time (warning)
cannot use the jobserver: @WORK@/open is writable by anyone; one target at a time (warning)
cannot use the jobserver: '--jobserver-auth=gmu_1' names no jobserver; one target at a time (warning)
cannot use the jobserver: descriptor 8 is not open; one target at a time (warning)
