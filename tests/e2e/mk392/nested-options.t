A nested run inherits the outer options and adds its own; its own end
with it: after 'mk392 -s' under -k the outer run has -k but not -s. The
failure in the nested run that -k went past still makes the run end
with status 1.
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
status 1
=== stderr
mk392: *** Error code 1 (ignored)
