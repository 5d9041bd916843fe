Under -n the commands are shown and none runs; under -q they are neither
shown nor run.
=== file makefile
all:
	touch made
	@touch made2
=== run
mk392 -n
ls -I home -I tmp
mk392 -q
echo "status $?"
ls -I home -I tmp
=== stdout
touch made
touch made2
makefile
status 1
makefile
