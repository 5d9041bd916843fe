".SUFFIXES:" with nothing after it empties the suffix list, so a suffix
rule no longer applies; a later .SUFFIXES line refills it.
=== file emptied.mk
.SUFFIXES: .c .obj
.c.obj:
	@echo compile $<
.SUFFIXES:
prog: main.obj
	@echo link
=== file refilled.mk
.SUFFIXES: .asm
.SUFFIXES:
.SUFFIXES: .c .obj
.c.obj:
	@echo compile $<
prog: main.obj
	@echo link
=== file main.c
=== run
mk392 -r -f emptied.mk; echo "status $?"
mk392 -r -f refilled.mk; echo "status $?"
=== stdout
status 1
compile main.c
link
status 0
=== stderr
mk392: Don't know how to make main.obj
