The messages of unbalanced or incomplete conditionals, each with the file
name and line.
=== file else.mk
X = 1
else
=== file endif.mk
endif
=== file open.mk
ifdef X
Y = 1
=== file noname.mk
ifndef $(NOTHING)
endif
=== run
mk392 -r -f else.mk; echo "status $?"
mk392 -r -f endif.mk; echo "status $?"
mk392 -r -f open.mk; echo "status $?"
mk392 -r -f noname.mk; echo "status $?"
=== stdout
status 1
status 1
status 1
status 1
=== stderr
mk392: else.mk, line 2: else: too much else
mk392: endif.mk, line 1: endif: too much endif
mk392: open.mk, line 3: missing endif
mk392: noname.mk, line 1: ifdef: missing or invalid macro name
