When no default rules file is found, a warning without the program name
is given and the run goes on.
=== file makefile
all:
	@echo made
=== env
BINDIR=@BIN@
=== run
mkdir bin
cp "$BINDIR/mk392" bin/mk392
./bin/mk392; echo "status $?"
=== stdout
made
status 0
=== stderr
cannot find mk392.mk (warning)
