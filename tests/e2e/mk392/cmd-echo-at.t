A command with the '@' prefix is not shown before it runs; under -n every
command is shown, '@' or not, and nothing runs.
=== file makefile
all:
	@echo quiet
	echo loud
=== run
mk392
echo --
mk392 -n
=== stdout
quiet
echo loud
loud
--
echo quiet
echo loud
