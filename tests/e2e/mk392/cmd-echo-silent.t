-s and .SILENT keep every command from being shown; -n together with -s
shows nothing and runs nothing.
=== file makefile
all:
	echo one
	@echo two
=== file silent.mk
.SILENT:
all:
	echo three
=== run
mk392 -s
echo --
mk392 -f silent.mk
echo --
mk392 -n -s
echo "status $?"
=== stdout
one
two
--
three
--
status 0
