export needs a macro name.
=== file makefile
A = 1
export $(NOTHING)
=== run
mk392 -r
=== stderr
mk392: makefile, line 2: export: missing or invalid macro name
=== status
1
