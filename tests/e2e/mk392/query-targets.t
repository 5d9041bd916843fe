--targets reads the makefiles as a run would (-f, -G, -e, macros from the
command line and from MAKEFLAGS, includes, conditionals) and prints the
targets that have rules, one a line, in the order first defined as
targets (fromenv.out comes after extra: it was named as a dependency
first, which gives it no rule). Names
beginning with '.' (special targets, suffix rules) are left out. Nothing
runs, not even .INIT and .DONE; goals change nothing; the status is 0.
=== file sub/makefile
.INIT:
	echo init
include parts.mk
$(PROG).hex: $(PROG).out
	echo hex
ifdef EXTRA
extra:
endif
$(PROG).out lib : main.obj
	echo link
.c.obj:
	echo cc
main.obj : main.c
lib : more.obj
clean:
	echo clean
.DONE:
	echo done
=== file sub/parts.mk
PROG = blinky
parts.mk :
=== env
MAKEFLAGS=-e
PROG=fromenv
=== run
mk392 -G sub --targets EXTRA=1 clean
echo "status $?"
mk392 -r -f sub/parts.mk --targets
echo "status $?"
=== stdout
parts.mk
fromenv.hex
extra
fromenv.out
lib
main.obj
clean
status 0
parts.mk
status 0
