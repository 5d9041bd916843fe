An assembler source is assembled directly to its object in the current
directory, whatever directory the source is in. With -c the object stays.
=== file sub/start.src
	nop
=== run
cc392 -c sub/start.src
echo "status $?"
cat phases.log
ls
=== stdout
status 0
a392 @@WORK@/tmp/@T1@ {sub/start.src TO start.obj NOPR}
home
phases.log
start.obj
sub
tmp
