A line holding "=" is a macro definition even when it looks like a rule:
"a: b=c" defines the macro "a:".
=== file makefile
a: b=c
all:
	@echo [$(a:)]
=== run
mk392 -r
=== stdout
[c]
