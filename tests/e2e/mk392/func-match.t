$(match .suffix words...) selects the words whose last '.' starts exactly
the suffix (case-sensitive). A call in a definition is kept and made each
time the macro is used.
=== file makefile
SRC = a.c b.obj c.c d.C e.c.bak dir.c/x
CSRC = $(match .c $(SRC))
all:
	@echo [$(CSRC)] [$(match .obj $(SRC))] [${match .h $(SRC)}]
=== run
mk392 -r
=== stdout
[a.c c.c] [b.obj] []
