A nested make under -j: the command that starts it waits until the other
running targets have ended, and nothing else of the outer run runs while
it runs; the nested run builds its own targets with the same -j (MAKEFLAGS
holds -j3). Each nested target's block comes whole.
=== file makefile
all: before sub after
before:
	+@sleep 0.3; echo before done
sub:
	@echo "outer MAKEFLAGS: [$(MAKEFLAGS)]"
	mk392 -r -f sub.mk
	@echo sub done
after: sub
	@echo after
=== file sub.mk
all: s1 s2
	@echo "nested MAKEFLAGS: [$(MAKEFLAGS)]"
s1 s2:
	+@echo $@ one; sleep 0.1; echo $@ two
=== run
mk392 -r -j3 > out 2>&1
echo "status $?"
cat out | sed 's/^s[12] /sN /'
=== stdout
status 0
before done
outer MAKEFLAGS: [-r -j3 ]
mk392 -r -f sub.mk
sN one
sN two
sN one
sN two
nested MAKEFLAGS: [-r -j3  -r ]
sub done
after
