A suffix rule makes an object from a newer source and defines *, <,
@ with their D and F forms.
=== file makefile
.SUFFIXES: .c .obj
.c.obj:
	@echo "cc $< -o $@ stem $* $(*D) $(*F) $(<D) $(<F)"
	@touch $@
prog: sub/x.obj y.obj
	@echo link
=== run
mkdir sub
touch -t 200001010000 sub/x.obj y.c
touch -t 200101010000 sub/x.c y.obj prog
mk392 -r
=== stdout
cc sub/x.c -o sub/x.obj stem sub/x sub x sub x.c
link
