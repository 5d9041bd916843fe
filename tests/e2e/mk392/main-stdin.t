-f - reads the makefile from standard input; messages name it
"standard input".
=== file extra.mk
two:
	@echo two
=== run
printf 'one:\n\t@echo one $(X)\nX = x\n' | mk392 -r -f - -f extra.mk one two; echo "status $?"
printf 'all:\n\t@echo a\nbad line\n' | mk392 -r -f -; echo "status $?"
=== stdout
one x
two
status 0
status 255
=== stderr
mk392: standard input, line 3: Unexpected end of line seen
