A message raised inside an included file names that file and its line;
after the include, messages name the including file and its own lines.
=== file makefile
A = 1
include inc.mk
B = $(x
=== file inc.mk
C = 1
D = 2
=== file bad.mk
include inner.mk
=== file inner.mk

E = $(oops
=== run
mk392 -r; echo "status $?"
mk392 -r -f bad.mk; echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: makefile, line 3: Improper macro.

mk392: inner.mk, line 2: Improper macro.

