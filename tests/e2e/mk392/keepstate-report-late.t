With .KEEPSTATE, a report that a process left behind by a command writes
after the command ended is not read, and its file does not stay: the run
removes it when it ends (the runner checks that TMPDIR is empty). Here
early's background process writes once late has started and before late
ends. The late report is not part of early's record: the next run makes
nothing (had late.h, which is not there, counted, early would be made
again).
=== file makefile
.KEEPSTATE :
all : early late
early :
	+(while [ ! -f go ]; do sleep 0.01; done; echo "early: late.h" >>"$$MK392_DEPFILE"; touch written) & touch $@
late : early
	+touch go; while [ ! -f written ]; do sleep 0.01; done; touch $@
=== run
mk392 -r -s; echo "status $?"
mk392 -r -q; echo "question $?"
=== stdout
status 0
question 0
