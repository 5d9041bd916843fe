--help prints the usage text on standard output and --version the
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
mk392 --help all
echo "status $?"
mk392 -f --version
echo "status $?"
mk392 --version --help | head -n 2
COPYRIGHT=VORTANE mk392 --help -V
echo "status $?"
COPYRIGHT=VORTANE mk392 -f nested.mk | head -n 2
=== stdout
Usage:
	mk392 [option...] [target...] [mac=def ...]
	mk392 -V
	mk392 -?

Summary of options:
	-?	Show invocation syntax.
	-D	Print makefile lines while being read. ``-DD'' produces more
		details.
	-G dirname
		Change to specified directory before reading a makefile
	-S	Undo the effect of ``-k''
	-V	Display version header only.
	-W target
		Treat target as if it has just been reconstructed.
	-d	Display all time comparisons which indicate a target is out of
		date. ``-dd'' produces more details.
	-e	Environment variables override macro definitions.
	-f file	Use file instead of ``makefile''. ``makefile''. ``-'' denotes
		standard input.
	-i	Ignore error codes returned by commands.
	-k	On error, abandon the work for the current target only.
	-n	Perform a dry run.
	-q	Question mode, don't build but set the exit status indicating
		whether or not the target is up to date.
	-r	Do not read in the ``mk392.mk'' file.
	-s	Silent mode. Do not print commands before execution.
	-t	Touch the target files instead of reconstructing them.
	-w	Redirect warnings and errors to standard output.
status 0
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
