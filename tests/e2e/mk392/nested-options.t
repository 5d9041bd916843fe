A nested run inherits the outer options and adds its own; its own end
with it: after 'mk392 -s' under -k the outer run has -k but not -s.
=== file makefile
all:
	mk392 -s -f sub.mk
	echo outer shown
=== file sub.mk
sub:
	false
	echo not run
=== run
mk392 -k
echo "status $?"
=== stdout
mk392 -s -f sub.mk
echo outer shown
outer shown
status 0
=== stderr
mk392: *** Error code 1 (ignored)
