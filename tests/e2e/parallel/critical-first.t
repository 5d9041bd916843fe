Under -j the target with the longest way to the goals starts first: of
pa, pb and the chain c1 -> c2 -> c3, listed last, -j2 starts c1 and pa,
so that pa (and pb after it) find c1 started; in makefile order pa and pb
would start first and wait for c1 in vain. Each command weighs the same
(no state records how long they took). With -j1, and without -j, the
makefile's order stays exactly as it is written (those runs do not
wait). What is made is the same in each run.
=== file makefile
WAIT = 500
all: pa pb c3
	@echo all
pa pb:
	+@i=0; until [ -e c1.started ] || [ $$i -ge $(WAIT) ]; do sleep 0.01; i=$$((i+1)); done; \
	 if [ -e c1.started ]; then echo $@ saw c1; else echo $@ waited in vain; fi
c1:
	+@touch c1.started; echo $@
c2: c1
	@echo $@
c3: c2
	@echo $@
=== run
mk392 -r -j2 > out
echo "status $?"
sort out
rm c1.started
echo "-j1:"
mk392 -r -j1 WAIT=0
rm c1.started
echo "serial:"
mk392 -r WAIT=0
=== stdout
status 0
all
c1
c2
c3
pa saw c1
pb saw c1
-j1:
pa waited in vain
pb waited in vain
c1
c2
c3
all
serial:
pa waited in vain
pb waited in vain
c1
c2
c3
all
