A program that cannot be started is named before the system's text for
the error, then "*** Error code -1." and status 1; with '-' the run goes
on. A shell built-in, a shell keyword or a word with shell characters
that is started directly gets one line more: such a command runs through
/bin/sh only with the '+' prefix (with it, it runs). The name is the
program word without its quotes. Under -j 2 the messages are the same,
after the target's block.
=== file makefile
all:
	nosuchprogram392 x
=== file ign.mk
all:
	-nosuchprogram392 x
	@echo goes on
=== file shell.mk
all:
	-export X=1
	-set -e
	-if true; then echo yes; fi
	-FOO=1 env
	-(exit 0)
	-"no such 392" arg
	-nosuchprogram392 x
	+export X=1; echo "with + it runs"
=== run
mk392
echo "status $?"
mk392 -f ign.mk
echo "status $?"
mk392 -j 2
echo "status $?"
mk392 -f shell.mk >serial.out 2>serial.err
echo "status $?"
mk392 -j 2 -f shell.mk >parallel.out 2>parallel.err
echo "status $?"
cmp serial.out parallel.out && cmp serial.err parallel.err && echo "-j 2 says the same"
cat serial.out serial.err
=== stdout
nosuchprogram392 x
status 1
nosuchprogram392 x
goes on
status 0
nosuchprogram392 x
status 1
status 0
status 0
-j 2 says the same
export X=1
set -e
if true; then echo yes; fi
FOO=1 env
(exit 0)
"no such 392" arg
nosuchprogram392 x
export X=1; echo "with + it runs"
with + it runs
mk392: export: No such file or directory
mk392: export is a shell built-in: such a command runs through /bin/sh only with the '+' prefix
mk392: *** Error code -1 (ignored)
mk392: set: No such file or directory
mk392: set is a shell built-in: such a command runs through /bin/sh only with the '+' prefix
mk392: *** Error code -1 (ignored)
mk392: if: No such file or directory
mk392: if is a shell keyword: such a command runs through /bin/sh only with the '+' prefix
mk392: *** Error code -1 (ignored)
mk392: FOO=1: No such file or directory
mk392: FOO=1 holds shell characters: such a command runs through /bin/sh only with the '+' prefix
mk392: *** Error code -1 (ignored)
mk392: (exit: No such file or directory
mk392: (exit holds shell characters: such a command runs through /bin/sh only with the '+' prefix
mk392: *** Error code -1 (ignored)
mk392: no such 392: No such file or directory
mk392: *** Error code -1 (ignored)
mk392: nosuchprogram392: No such file or directory
mk392: *** Error code -1 (ignored)
=== stderr
mk392: nosuchprogram392: No such file or directory
mk392: *** Error code -1.
mk392: nosuchprogram392: No such file or directory
mk392: *** Error code -1 (ignored)
mk392: nosuchprogram392: No such file or directory
mk392: *** Error code -1.
