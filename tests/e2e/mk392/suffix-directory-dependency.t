An explicit dependency with the target's file name and the suffix names
the source, also in another directory; a dependency counts only when its
whole file name matches (f.c is not the source of foo.obj).
=== file w/makefile
.SUFFIXES: .c .obj
.c.obj:
	@echo cc $<
all: x.obj foo.obj
x.obj: ../src/x.c
foo.obj: f.c foo.c
=== file src/x.c
int x;
=== file w/f.c
int f;
=== file w/foo.c
int foo;
=== run
cd w && mk392 -r
=== stdout
cc ../src/x.c
cc foo.c
