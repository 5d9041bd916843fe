--graph, -n, -q and a run decide alike what a made target outdates. In
the first tree top was edited just before the run, after src: mid is
remade from src, and what a run makes is newer than top, so -n shows top
too and the run then makes it. In the second top is dated an hour after
now: mid is remade, its new file is older than top, and only mid is made.
=== file ahead/makefile
top : mid
	@echo link top
	touch top
mid : src
	@echo compile mid
	touch mid
=== file just/makefile
top : mid
	@echo link top
	touch top
mid : src
	@echo compile mid
	touch mid
=== run
cd just
touch -t 200001010000 mid
touch src
touch top
echo "-- just now, -n:"
mk392 -r -n
mk392 -r -q; echo "-q $?"
echo "-- run:"
mk392 -r -s
mk392 -r -q; echo "then -q $?"
cd ../ahead
touch -t 200001010000 mid
touch -t 200101010000 src
touch -d '+1 hour' top
echo "-- --graph:"
mk392 -r --graph | grep fillcolor
echo "-- -n:"
mk392 -r -n
mk392 -r -q; echo "-q $?"
echo "-- run:"
mk392 -r -s
mk392 -r -q; echo "then -q $?"
=== stdout
-- just now, -n:
echo compile mid
touch mid
echo link top
touch top
-q 1
-- run:
compile mid
link top
then -q 0
-- --graph:
	"mid" [label="mid", style=filled, fillcolor="#f4a0a0"];
-- -n:
echo compile mid
touch mid
-q 1
-- run:
compile mid
then -q 0
