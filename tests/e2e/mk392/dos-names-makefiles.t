Makefiles named with '\' are opened with '/': an include, -f, -G (also
in a nested run) and the default rules file in HOME. Messages name the
files as written; an include of a file being read is found whatever
separator it is written with.
=== file cfg/defs.mk
WHERE = cfg
=== file cfg/other.mk
all:
	@echo read with -f
=== file sub/dir/makefile
include ..\..\cfg\defs.mk
all:
	@echo $(WHERE) in sub\dir from $(FROM)
=== file makefile
include cfg\defs.mk
all:
	@echo $(WHERE)
	mk392 -r -G sub\dir FROM=nested
=== file self/loop.mk
include self\loop.mk
=== file home/rules/mk392.mk
RULES = home
=== file rules.mk
all:
	@echo rules from $(RULES)
=== run
mk392 -r; echo "status $?"
mk392 -r -f cfg\\other.mk; echo "status $?"
mk392 -r -G sub\\dir FROM=-G; echo "status $?"
HOME="$PWD"'\home\rules' mk392 -f rules.mk; echo "status $?"
mk392 -r -f no\\such.mk; echo "status $?"
mk392 -r -f self/loop.mk; echo "status $?"
=== stdout
cfg
mk392 -r -G sub\dir FROM=nested
cfg in sub\dir from nested
status 0
read with -f
status 0
cfg in sub\dir from -G
status 0
rules from home
status 0
status 1
status 1
=== stderr
mk392: cannot open no\such.mk
mk392: self/loop.mk, line 1: include: self\loop.mk is already being read
