A command whose program word is mk392 runs as a nested make in the same
process: it reads its own makefile, sees the outer macros, and what it
defines is gone afterwards.
=== file makefile
V = outer
all:
	mk392 -f sub.mk inner
	@echo back V=$(V) W=$(W)
	mk392 -f sub.mk
=== file sub.mk
V = inner
W = only
first:
	@echo first of sub
inner:
	@echo in sub V=$(V) W=$(W)
=== run
mk392
echo "status $?"
=== stdout
mk392 -f sub.mk inner
in sub V=inner W=only
back V=outer W=
mk392 -f sub.mk
first of sub
status 0
