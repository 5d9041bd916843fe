"+=" appends after one blank, with or without blanks around it; appending
to an undefined macro defines it. "X Y = 1" defines X.
=== file makefile
X = a
X += b
X+=c
Y += first
Z W = 1
all:
	@echo [$(X)] [$(Y)] [$(Z)] [$(W)]
=== run
mk392 -r
=== stdout
[a b c] [first] [1] []
