A nested run that reads no .SUFFIXES line of its own (here with -r) goes on
using the outer run's suffix list, with the suffix rules of its own
makefile.
=== file makefile
.SUFFIXES: .c .obj
all:
	mk392 -r -f sub.mk x.obj
=== file sub.mk
.c.obj:
	@echo compile $< to $@
=== file x.c
int x;
=== run
mk392 -r
echo "status $?"
=== stdout
mk392 -r -f sub.mk x.obj
compile x.c to x.obj
status 0
