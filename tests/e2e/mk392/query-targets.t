--targets reads the makefiles as a run would (-f, -G, -e, macros from the
command line and from MAKEFLAGS, includes, conditionals) and prints the
targets that have rules, one a line, in the order first defined as
targets (fromenv.out comes after extra: it was named as a dependency
first, which gives it no rule). Names
beginning with '.' (special targets, suffix rules) are left out. After
them come the names that the goals' plan makes through suffix rules and
that have no rule of their own, in the order the engine reaches them (the
goal clean reaches none; prog reaches a.obj and c.obj through .c.obj and
.asm.obj, not b.obj, whose source is missing: a run would end there,
and so does the list). Nothing runs, not even
.INIT and .DONE; the status is 0.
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
=== file suffix.mk
.SUFFIXES: .c .asm .obj
.c.obj:
	echo cc
.asm.obj:
	echo asm
prog : a.obj c.obj b.obj
	echo link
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
touch a.c c.asm
mk392 -r -f suffix.mk --targets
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
prog
a.obj
c.obj
status 0
