A macro whose value refers to itself is stored as written and ends the run
when it is used. Used in a command (after reading) the message has no
makefile position; used in a definition it names the file and line.
=== file makefile
X = a $(X)
all:
	@echo $(X)
=== file second.mk
X = a $(X)

Y = $(X)
=== run
mk392 -r
echo "status $?"
mk392 -r -f second.mk
echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: Loop detected while expanding X
mk392: second.mk, line 3: Loop detected while expanding X
