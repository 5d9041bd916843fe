A macro not defined anywhere takes its value from the environment. A
makefile definition replaces an environment value, except under -e.
=== file makefile
FROMFILE = file
all:
	@echo $(ONLYENV) $(FROMFILE)
=== env
ONLYENV=env-only
FROMFILE=env
=== run
mk392 -r
mk392 -r -e
=== stdout
env-only file
env-only env
