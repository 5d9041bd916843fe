A backslash as the last non-blank character joins the next line; the blanks
before it and the next line's leading blanks stay. Two backslashes do not
continue. A continuation on the last line ends the line.
=== file makefile
LIST = a \
   b \
c
TWO = x\\
export LIST
export TWO
all:
	@printenv LIST
	@printenv \
	  TWO
=== file last.mk
all:
	@echo last \
=== run
mk392 -r
mk392 -r -f last.mk
=== stdout
a    b c
x\\
last
