The first target read whose name does not begin with '.' is the default
goal; suffix rules and special targets never are.
=== file makefile
.SUFFIXES: .c .obj
.c.obj:
	@echo compile $<
first second:
	@echo made $@
=== run
mk392 -r
=== stdout
made first
