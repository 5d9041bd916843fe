$(separate sep words...) joins the words with the separator; a separator in
double quotes may hold blanks and the escapes \n, \t and octal codes.
=== file makefile
LIST = a b c
all:
	@echo [$(separate , $(LIST))] [$(separate + one)] [$(separate ,)] [$(separate " + " $(LIST))] [$(separate "\101" x y)]
=== run
mk392 -r
=== stdout
[a,b,c] [one] [] [a + b + c] [xAy]
