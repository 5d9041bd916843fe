Under -j a failing command (no -k): its target's block and its message
come at once and its half-made target is removed; no new target starts;
the targets that run already finish, and the run ends with 1.
=== file makefile
all: bad slow1 slow2 later
bad:
	+@echo partial > bad; sleep 0.2; exit 4
slow1 slow2:
	+@touch $@.started; sleep 0.6; echo done > $@
later:
	@echo later must not start
=== run
mk392 -r -j3 2>&1
echo "status $?"
ls
=== stdout
mk392: *** Error code 4.
mk392: bad removed.
status 1
home
makefile
slow1
slow1.started
slow2
slow2.started
tmp
