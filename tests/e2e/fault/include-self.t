A makefile that includes itself, directly or through another file, is an
error with a message, not a crash or a hang; running out of file
descriptors ("cannot open" the file that is plainly there) is no clear
report either.
=== file makefile
include makefile
all:
	@echo never
=== file a.mk
include b.mk
=== file b.mk
include a.mk
all:
	@echo never
=== run
mk392 -r
echo "status $?"
mk392 -r -f a.mk
echo "status $?"
=== stdout
status 1
status 1
=== stderr re
mk392: makefile, line 1: (?!cannot open).+
mk392: [ab]\.mk, line 1: (?!cannot open).+
