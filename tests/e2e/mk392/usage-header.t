Without COPYRIGHT=VORTANE the header goes to standard error before the
run; the commands' children get COPYRIGHT=VORTANE.
=== file makefile
all:
	@echo $(COPYRIGHT)
=== env
-COPYRIGHT
=== run
mk392 -r
echo "status $?"
=== stdout
VORTANE
status 0
=== stderr
70392 program builder v1.0 r1         
