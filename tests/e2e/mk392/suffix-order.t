The suffixes are tried in the order of .SUFFIXES; the first source that
exists ends the search, even when it is older than the target.
=== file makefile
.SUFFIXES: .asm .c .obj
.c.obj:
	@echo c $<
.asm.obj:
	@echo asm $<
=== run
touch -t 200001010000 y.asm
touch -t 200101010000 y.obj
touch x.c x.asm y.c
mk392 -r x.obj y.obj; echo "status $?"
=== stdout
asm x.asm
status 0
