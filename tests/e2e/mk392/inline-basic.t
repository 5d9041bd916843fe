A command naming "<<" and a tag gets a temporary file in TMPDIR holding
the expanded command lines up to the tag line; the command runs with the
file's name, the tag line does not run and the file is removed.
=== file makefile
X = world
all:
	cat <<EOF
	hello $(X)
	EOF
	@echo after
=== run
mk392
ls tmp
=== stdout
cat @WORK@/tmp/@T1@
hello world
after
