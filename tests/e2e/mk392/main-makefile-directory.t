A directory does not open as a makefile: named with -f or included it is
"cannot open"; as the default makefile it counts as missing, so goals are
made from the default rules alone and without goals there is nothing to
make. A directory named like the default rules file is passed over.
=== file sub.mk/keep
=== file inc.mk
include sub.mk
=== file mk392.mk/keep
=== file home/mk392.mk
.DEFAULT:
	@echo default rule for $@
=== env
HOME=@WORK@/home
=== run
mkdir makefile
mk392 -r -f sub.mk; echo "status $?"
mk392 -r -f inc.mk; echo "status $?"
mk392 -r; echo "status $?"
mk392 goal; echo "status $?"
=== stdout
status 1
status 1
status 1
default rule for goal
status 0
=== stderr
mk392: cannot open sub.mk
mk392: inc.mk, line 1: cannot open sub.mk
mk392: No makefile, don't know what to make.
