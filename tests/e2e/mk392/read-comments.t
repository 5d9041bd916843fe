A '#' outside quotes starts a comment; inside single or double quotes
(a backslash before the quote does not close it) it is text. A line whose
first non-blank character is '#' is a comment even when indented.
=== file makefile
A = x # comment
B = 'a # b' # c
C = "it\"s # x" y # z
all:
	# an indented comment, not a command
	@echo [$(A)] [$(B)] [$(C)] # cut
=== run
mk392 -r
=== stdout
[x] [a # b] [it"s # x y]
