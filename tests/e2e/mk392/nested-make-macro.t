With MAKE defined, a command whose program word equals its value runs as
a nested make.
=== file makefile
MAKE = mk392
U = outer
all:
	$(MAKE) -f sub.mk
=== file sub.mk
sub:
	@echo nested sees $(U)
=== run
mk392
=== stdout
mk392 -f sub.mk
nested sees outer
