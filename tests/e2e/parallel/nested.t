A nested make under -j runs beside the other targets (in a copy of
mk392): `before` waits for the nested run's target s1 to have started and
for the last command of the outer target `sub`, which it could not if the
nested make waited until nothing else ran (it says so in a file, since
its empty block may come before sub's or after it). The nested run
builds its own targets with the same -j (MAKEFLAGS holds -j3) on the
slots left; the outer target's block holds the nested run's blocks, each
whole, between the outer target's own lines, as a serial run writes
them.
=== file makefile
all: before sub after
before:
	+@i=0; until [ -e sub.done ] && [ -e s1.started ] || [ $$i -ge 3000 ]; do sleep 0.01; i=$$((i+1)); done; \
	 if [ -e sub.done ]; then echo before saw sub done; else echo before waited in vain; fi > before.txt
sub:
	@echo "outer MAKEFLAGS: [$(MAKEFLAGS)]"
	mk392 -r -f sub.mk
	@echo sub done
	+@touch sub.done
after: sub before
	@echo after
=== file sub.mk
all: s1 s2
	@echo "nested MAKEFLAGS: [$(MAKEFLAGS)]"
s1 s2:
	+@touch $@.started; echo $@ one; sleep 0.1; echo $@ two
=== run
mk392 -r -j3 > out 2>&1
echo "status $?"
cat out | sed 's/^s[12] /sN /'
cat before.txt
=== stdout
status 0
outer MAKEFLAGS: [-r -j3 ]
mk392 -r -f sub.mk
sN one
sN two
sN one
sN two
nested MAKEFLAGS: [-r -j3  -r ]
sub done
after
before saw sub done
