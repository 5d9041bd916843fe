--help prints the usage text of -? on standard output and --version the
version header line, each with status 0; nothing is read or made. With
COPYRIGHT unset, --help shows the header on standard error as -? does,
while --version writes it on standard output only. Together, the header
line comes first. With -V or -? those decide (status 1). In a nested run
the long forms are unknown option letters, as -V and -? are there.
=== file makefile
all:
	echo never
=== file nested.mk
all:
	mk392 --version
=== env
-COPYRIGHT
=== run
COPYRIGHT=VORTANE mk392 -? >usage.txt
mk392 --help all >help.txt
echo "status $?"
cmp usage.txt help.txt && echo "the usage text of -?"
mk392 -f --version
echo "status $?"
mk392 --version --help | head -n 2
COPYRIGHT=VORTANE mk392 --help -V
echo "status $?"
COPYRIGHT=VORTANE mk392 -f nested.mk | head -n 2
=== stdout
status 0
the usage text of -?
70392 program builder v1.0 r1         
status 0
70392 program builder v1.0 r1         
Usage:
status 1
mk392 --version
Usage:
=== stderr
70392 program builder v1.0 r1         
70392 program builder v1.0 r1         
mk392: unknown option '--version'
