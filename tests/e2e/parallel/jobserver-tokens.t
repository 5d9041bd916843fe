Every token goes back on every way out. mk392 on GNU make -j4's
jobserver, its 4 jobs all running (each holds a slot until 4 have
started), after a failure, after a failure under -k and after SIGTERM:
a recipe that runs next finds GNU make's 3 tokens in the pipe again.
mk392 -j4 as the jobserver, after a failure under -k of its own and of a
nested make (a copy of mk392 that took tokens of its own): its last
command finds the 3 tokens in the fifo.
=== file gnu.mk
all:
	+@mk392 -r -f fail.mk L=plain; echo "mk392 status $$?"; jobserver_probe gnu probe.out; cat probe.out
	+@mk392 -r -k -f fail.mk L=kept; echo "mk392 -k status $$?"; jobserver_probe gnu probe.out; cat probe.out
	+@sh term.sh; jobserver_probe gnu probe.out; cat probe.out
=== file fail.mk
all: t1 t2 t3 t4
t1 t2 t3 t4:
	@sh job.sh $(L).log 4 $@
	@test $@ != t1
=== file term.sh
mk392 -r -f slow.mk &
p=$!
i=0; while [ "$(ls s?.started 2>/dev/null | wc -l)" -lt 4 ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
kill -TERM $p
wait $p
echo "mk392 status $?"
=== file slow.mk
all: s1 s2 s3 s4
s1 s2 s3 s4:
	+@touch $@.started; exec sleep 30
=== file makefile
all: bad sub
	+@jobserver_probe ninja probe.out; cat probe.out
bad:
	@sh job.sh nested.log 4 $@
	@false
sub:
	@mk392 -r -f fail.mk L=nested
=== file job.sh
echo "start $3" >> "$1"
i=0
while [ "$(grep -c '^start' "$1")" -lt "$2" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
echo "end $3" >> "$1"
=== run
make -s -f gnu.mk -j4
echo "make status $?"
mk392 -r -k -j4
echo "mk392 -j4 status $?"
=== stdout
mk392 status 1
tokens 3
mk392 -k status 1
tokens 3
mk392 status 1
tokens 3
make status 0
tokens 3
mk392 -j4 status 1
=== stderr
mk392: *** Error code 1.
mk392: *** Error code 1 (ignored)
mk392: *** Error code 143.
mk392: *** Error code 143.
mk392: *** Error code 143.
mk392: *** Error code 143.

mk392: ***Interrupt.
mk392: *** Error code 1 (ignored)
mk392: *** Error code 1 (ignored)
