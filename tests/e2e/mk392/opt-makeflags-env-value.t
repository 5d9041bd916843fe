The passed-on words of the command line follow the environment's
MAKEFLAGS value after one blank.
=== file makefile
all:
	@echo "[$(MAKEFLAGS)]"
=== env
MAKEFLAGS=-s
=== run
mk392 -r -i
=== stdout
[-s -r -i ]
