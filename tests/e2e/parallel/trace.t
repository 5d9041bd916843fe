--trace=FILE writes the run's timeline in the trace event format: valid
JSON, one complete event ("ph": "X") for each command, on the slot (tid)
that ran it, with the target and the command line; a nested make that
runs in a copy of mk392 writes its commands into the same file as a
process of its own. The critical path's targets are marked on a row of
their own, and --trace-summary prints the line of the critical path and
the wall time at the end; the critical path ends with the goal. Neither
word is passed on to nested runs, and a --trace without a file is a
usage error. A serial run puts every command on one slot of one process,
the nested run's too. The checks read the timeline with jq; without it
the case is skipped.
=== needs jq
=== file makefile
all: a b sub c2
	@echo "[$(MAKEFLAGS)]"
a b c1:
	@echo $@
c2: c1
	@echo $@
	@echo $@ again
sub:
	mk392 -r -f sub.mk
=== file sub.mk
all: s1 s2
s1 s2:
	@echo $@
=== run
mk392 -r -j3 --trace=trace.json --trace-summary > out 2>&1
echo "status $?"
grep -v '^critical path' out | sort
tail -1 out | sed 's/[0-9][0-9]*\.[0-9]/N/g'
jq -e 'type == "array" and length > 0' trace.json
echo "commands: $(jq '[.[] | select(.ph == "X" and .cat == "command")] | length' trace.json)"
jq -r '[.[] | select(.ph == "X" and .cat == "command") | .args.target] | sort | join(" ")' trace.json
echo "processes: $(jq '[.[] | select(.cat == "command") | .pid] | unique | length' trace.json)"
jq -e '[.[] | select(.ph == "X" and .cat == "command")
        | (.ts | type) == "number" and (.dur | type) == "number" and .dur >= 0
          and .tid >= 0 and .tid < 3 and (.args.command | type) == "string"] | all' trace.json
# the critical path ends with the goal, through targets whose commands ran
jq -e '[.[] | select(.cat == "critical") | .name] as $c
       | ($c | last) == "all" and ($c - ["a", "b", "c1", "c2", "sub", "all"] | length) == 0' trace.json
# a serial run: one slot, the nested make in the same process
mk392 -r --trace=serial.json > /dev/null 2>&1; echo "serial status $?"
jq -r '[.[] | select(.ph == "X" and .cat == "command") | "\(.tid) \(.pid)"] | unique | length' serial.json
jq '[.[] | select(.ph == "X" and .cat == "command")] | length' serial.json
mk392 -r --trace > out 2>&1; echo "status $? $(head -1 out)"
=== stdout
status 0
[-r -j3 ]
a
b
c1
c2
c2 again
mk392 -r -f sub.mk
s1
s2
critical path N s of N s wall
true
commands: 9
a all b c1 c2 c2 s1 s2 sub
processes: 2
true
true
serial status 0
1
9
status 1 Usage:
