--graph, -n, -q and a run decide alike what a made target outdates: top
is dated an hour after now and mid is remade from a newer src, so only
mid is made; its new file is older than top. A file as new as the start
of the run is older than what the run makes (equal seconds, made one
second later with whole-second times).
=== file ahead/makefile
top : mid
	@echo link top
	touch top
mid : src
	@echo compile mid
	touch mid
=== run
cd ahead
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
-- --graph:
	"mid" [label="mid", style=filled, fillcolor="#f4a0a0"];
-- -n:
echo compile mid
touch mid
-q 1
-- run:
compile mid
then -q 0
