--targets, --graph and --compdb end as a run would when a makefile cannot
be read or holds an error. Two of them at once print the usage text with
status 1. In a nested run they are unknown option letters, as -V and -?
are there.
=== file makefile
all: x
	echo never
bad line
=== file good.mk
all:
	mk392 --targets
=== run
mk392 -r --targets
echo "status $?"
mk392 -r --graph -f missing.mk
echo "status $?"
mk392 -r --targets --graph | head -n 1
mk392 -r --compdb
echo "status $?"
mk392 -r --graph --compdb | head -n 1
mk392 -r -f good.mk | head -n 2
=== stdout
status 255
status 1
Usage:
status 255
Usage:
mk392 --targets
Usage:
=== stderr
mk392: makefile, line 3: Unexpected end of line seen
mk392: cannot open missing.mk
mk392: makefile, line 3: Unexpected end of line seen
mk392: unknown option '--targets'
