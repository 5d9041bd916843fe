A word ifdef alone on its line (nothing after it) is no directive: it is
read as a rule line without a colon and ends with status 255. Followed by
blanks only it is a directive without a macro name.
=== file alone.mk
ifdef
=== file blanks.mk
ifdef   
endif
=== run
mk392 -r -f alone.mk; echo "status $?"
mk392 -r -f blanks.mk; echo "status $?"
=== stdout
status 255
status 1
=== stderr
mk392: alone.mk, line 1: Unexpected end of line seen
mk392: blanks.mk, line 1: ifdef: missing or invalid macro name
