With .KEEPSTATE, a report that a process left behind by a command writes
after the command ended is not read, and its file does not stay: the run
removes it when it ends (the runner checks that TMPDIR is empty). Here
early's background process writes once late has started and before late
ends. The late report is not part of early's record: the next run makes
nothing (had late.h, which is not there, counted, early would be made
again). The same for the file a nested run was handed the name of: a
nested run gets no report file, and what it writes there goes too.
=== file makefile
.KEEPSTATE :
all : early late
early :
	+(while [ ! -f go ]; do sleep 0.01; done; echo "early: late.h" >>"$$MK392_DEPFILE"; touch written) & touch $@
late : early
	+touch go; while [ ! -f written ]; do sleep 0.01; done; touch $@
=== file outer.mk
.KEEPSTATE :
outer :
	@$(MAKE) -r -s -f inner.mk OUT=$(MK392_DEPFILE)
=== file inner.mk
inner :
	+@echo "inner: x.h" >>$(OUT); echo "wrote $(OUT)" | sed "s|$$TMPDIR/.*|a report file|"
=== run
mk392 -r -s; echo "status $?"
mk392 -r -q; echo "question $?"
mk392 -r -f outer.mk; echo "nested $?"
=== stdout
status 0
question 0
wrote a report file
nested 0
