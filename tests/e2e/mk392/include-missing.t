An include whose file cannot be opened ends the run with "cannot open " and
the path, at the including file's line; a comment after the path belongs to
the path. An include whose path expands to nothing needs a pathname.
=== file makefile
A = 1

include nosuch.mk
=== file comment.mk
include nosuch.mk # a comment
=== file empty.mk
include $(NOTHING)
=== run
mk392 -r; echo "status $?"
mk392 -r -f comment.mk; echo "status $?"
mk392 -r -f empty.mk; echo "status $?"
=== stdout
status 1
status 1
status 1
=== stderr
mk392: makefile, line 3: cannot open nosuch.mk
mk392: comment.mk, line 1: cannot open nosuch.mk # a comment
mk392: empty.mk, line 1: include: requires a pathname
