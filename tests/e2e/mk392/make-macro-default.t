$(MAKE) is mk392 unless the environment, the command line or a makefile
sets it: a makefile that never defines MAKE runs `$(MAKE) -G lib -f
lib.mk all` as a nested run, with or without the default rules file (-r).
MAKE from the environment, from the command line (which wins over the
makefile) or from the makefile is taken as it is, and a command whose
program is its value is the nested run.
=== file makefile
all:
	@echo "MAKE is [$(MAKE)]"
	$(MAKE) -G lib -f lib.mk all
=== file setsit.mk
MAKE = mymake
all:
	$(MAKE) -G lib -f lib.mk all
=== file lib/lib.mk
all:
	@echo "in lib, MAKE is [$(MAKE)]"
=== run
mk392
mk392 -r
MAKE=mymake mk392 -r
mk392 -r MAKE=mymake
mk392 -r -f setsit.mk
mk392 -r -f setsit.mk MAKE=mk392
=== stdout
MAKE is [mk392]
mk392 -G lib -f lib.mk all
in lib, MAKE is [mk392]
MAKE is [mk392]
mk392 -G lib -f lib.mk all
in lib, MAKE is [mk392]
MAKE is [mymake]
mymake -G lib -f lib.mk all
in lib, MAKE is [mymake]
MAKE is [mymake]
mymake -G lib -f lib.mk all
in lib, MAKE is [mymake]
mymake -G lib -f lib.mk all
in lib, MAKE is [mymake]
mk392 -G lib -f lib.mk all
in lib, MAKE is [mk392]
