mk392 started by a recursive recipe of GNU make -j4 builds on GNU make's
jobserver: two such runs of mk392 and a recipe of GNU make's own never
run more than 4 recorded jobs at a time, and more than one (each job
waits, a while at most, until 4 have started: so exactly 4 run at once).
Every token goes back: a recipe that runs afterwards finds GNU make's 3
tokens in the pipe, and GNU make, which says so at its end when one is
missing, says nothing.
=== file gnu.mk
all: m1 m2 g1
	+@jobserver_probe gnu probe.out; cat probe.out
m1:
	+@mk392 -r -f a.mk
m2:
	+@mk392 -r -f b.mk
g1:
	@sh job.sh log 4 g1
=== file a.mk
all: a1 a2 a3 a4 a5
a1 a2 a3 a4 a5:
	@sh job.sh log 4 $@
=== file b.mk
all: b1 b2 b3 b4 b5
b1 b2 b3 b4 b5:
	@sh job.sh log 4 $@
=== file job.sh
# job.sh LOG K NAME: notes its start, waits (10 s at most) until K jobs
# have started, notes its end. Lines are appended (O_APPEND) whole.
echo "start $3" >> "$1"
i=0
while [ "$(grep -c '^start' "$1")" -lt "$2" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
echo "end $3" >> "$1"
=== file most.sh
# The most jobs of the record $1 that ran at once.
awk '$1 == "start" { if (++n > most) most = n } $1 == "end" { n-- } END { print most + 0 }' "$1"
=== run
make -s -f gnu.mk -j4
echo "status $?"
echo "jobs: $(grep -c '^start' log), at most $(sh most.sh log) at once"
=== stdout
tokens 3
status 0
jobs: 11, at most 4 at once
