An include of a file that is still being read (the file itself, or a file
further out in the chain of includes) would read it again without end: it
ends the run at the include line. The same file included twice one after
the other is no cycle.
=== file makefile
include makefile
all:
	@echo never
=== file a.mk
X = 1
include b.mk
=== file b.mk
include a.mk
=== file twice.mk
include part.mk
include part.mk
all:
	@echo $(N)
=== file part.mk
N += x
=== run
mk392 -r; echo "status $?"
mk392 -r -f a.mk; echo "status $?"
mk392 -r -f twice.mk; echo "status $?"
=== stdout
status 1
status 1
x x
status 0
=== stderr
mk392: makefile, line 1: include: makefile is already being read
mk392: b.mk, line 1: include: a.mk is already being read
