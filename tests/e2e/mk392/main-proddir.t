PRODDIR is the directory above the program's directory.
=== file makefile
all:
	@echo $(PRODDIR)
=== env
BINDIR=@BIN@
=== run
test "$(mk392 -r)" = "$(cd "$BINDIR/.." && pwd)" && echo same
=== stdout
same
