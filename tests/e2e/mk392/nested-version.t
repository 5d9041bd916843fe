-V and -? are unknown letters in a nested run: the usage text is printed
on standard output and the program ends with status 1.
=== file makefile
all:
	mk392 -V
	@echo not reached
=== file q.mk
all:
	mk392 -?
=== run
mk392
echo "status $?"
mk392 -f q.mk
echo "status $?"
=== stdout
mk392 -V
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
	-j [N]	Build up to N targets at the same time (no N: one per processor).
	-k	On error, abandon the work for the current target only.
	-n	Perform a dry run.
	-q	Question mode, don't build but set the exit status indicating
		whether or not the target is up to date.
	-r	Do not read in the ``mk392.mk'' file.
	-s	Silent mode. Do not print commands before execution.
	-t	Touch the target files instead of reconstructing them.
	-w	Redirect warnings and errors to standard output.
status 1
mk392 -?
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
	-j [N]	Build up to N targets at the same time (no N: one per processor).
	-k	On error, abandon the work for the current target only.
	-n	Perform a dry run.
	-q	Question mode, don't build but set the exit status indicating
		whether or not the target is up to date.
	-r	Do not read in the ``mk392.mk'' file.
	-s	Silent mode. Do not print commands before execution.
	-t	Touch the target files instead of reconstructing them.
	-w	Redirect warnings and errors to standard output.
status 1
=== stderr
mk392: unknown option '-V'
mk392: unknown option '-?'
