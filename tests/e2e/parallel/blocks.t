Under -j the echoed lines of a target and everything its commands write
come as one block when the target's commands end: four targets that write
line by line while the others do never mix their lines. What goes to
standard error stays there, in a block of its own.
=== file makefile
all: t1 t2 t3 t4
t1 t2 t3 t4:
	+@for i in 1 2 3 4 5; do echo "$@ line $$i"; sleep 0.02; done
	+@echo "$@ to stderr" >&2; echo "$@ last"
=== run
mk392 -r -j4 > out 2> err
echo "status $?"
# each target's lines form one run of lines, in their own order
awk '{ t = $1; if (t != last) { if (seen[t]++) print "mixed: " t; last = t } }' out
sort out | uniq -c | awk '{ print $1 }' | sort | uniq -c
sort err
=== stdout
status 0
     24 1
t1 to stderr
t2 to stderr
t3 to stderr
t4 to stderr
