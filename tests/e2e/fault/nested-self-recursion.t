A makefile whose command runs mk392 on the same makefile again nests
without end. The nested runs happen inside one process, so this must end
in an error with a message (status 1), not in a crash when the stack runs
out.
=== file makefile
all:
	mk392 -r
=== run
mk392 -r > out.txt 2> err.txt
echo "status $?"
tail -n 1 err.txt
=== stdout re
status 1
mk392: .+
