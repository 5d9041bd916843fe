-t, -W and the time of a run are as fine as the file times: a target
touched with -t after its dependency changed in the same second is up to
date; an edit 0.3 s after a build makes the target out of date; -W right
after a build makes what depends on the name out of date at once (the
run's start is later than every file made before it); and a dependency
whose commands leave no file counts as made when the run started, so a
target made just before that run is made again.
=== file makefile
prog: a
	@echo link
	@touch prog
stamped: stamp
	@echo after stamp
	@touch stamped
stamp:
	@echo stamp
=== run
touch a
mk392 -r -t; echo "-t: $?"
mk392 -r -q; echo "-q after -t: $?"
mk392 -r -dd | grep -c '^prog (0x[0-9a-f]*\.[0-9]*) newer than a (0x[0-9a-f]*\.[0-9]*)$'
rm prog
mk392 -r; echo "build: $?"
mk392 -r -q; echo "-q after the build: $?"
# an edit 0.3 s after the build, most often within the same second
sleep 0.3
echo edit >> a
mk392 -r -q; echo "-q after an edit: $?"
mk392 -r; echo "build: $?"
mk392 -r -q -W a; echo "-q -W a: $?"
mk392 -r -W a; echo "-W a: $?"
touch stamped
mk392 -r stamped; echo "stamp: $?"
=== stdout
touch prog
-t: 0
-q after -t: 0
1
link
build: 0
-q after the build: 0
-q after an edit: 1
link
build: 0
-q -W a: 1
link
-W a: 0
stamp
after stamp
stamp: 0
