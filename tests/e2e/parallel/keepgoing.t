Under -j with -k a failing command abandons its target only: what does not
depend on it is made, a dependent that is up to date but for it is left
alone, and the run ends with 1.
=== file makefile
all: app tool
app: bad
	@echo link app
bad:
	+@sleep 0.1; exit 2
tool: good
	@echo link tool
good:
	+@sleep 0.2; echo made $@
=== run
touch app
mk392 -r -k -j4 > out 2> err
echo "status $?"
cat out err
=== stdout
status 1
made good
link tool
mk392: *** Error code 2 (ignored)
