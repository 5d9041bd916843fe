Nested runs nest further; each level gets its own macros back.
=== file makefile
V = 0
all:
	mk392 -f one.mk
	@echo outer V=$(V)
=== file one.mk
V = 1
one:
	mk392 -f two.mk
	@echo one V=$(V)
=== file two.mk
V = 2
two:
	@echo two V=$(V)
=== run
mk392
=== stdout
mk392 -f one.mk
mk392 -f two.mk
two V=2
one V=1
outer V=0
