--trace=FILE when the run is stopped: after SIGINT, SIGTERM or SIGHUP to
the build's process group, while a command runs (serially, in a nested
make that runs in the same process, and under -j3 beside a nested make in
a copy of mk392 whose command runs too), the way
out of the run ends the file as valid JSON: every command that ran is a
span in it, the nested run's too, and the run's own span comes last.
After SIGKILL nothing ends the file: it holds the events written before,
each line ending in a comma, and without that last comma and with the
closing bracket it is the same list (the format's array form, which
viewers read without its bracket). The signals come once the commands
have left a marker, not after a delay. The checks read the file with jq;
without it the case is skipped.
(The script traps the stop signals so that it survives them; the
watcher, a subshell, does not, nor do the commands.)
=== needs jq
=== file serial.mk
all: early sub
early:
	@echo early
sub: early
	mk392 -r -f sub.mk
=== file parallel.mk
all: early slow sub
early:
	@echo early
slow: early
	+touch started; sleep 30
sub: early
	mk392 -r -f sub.mk
=== file sub.mk
job:
	+touch started2; sleep 30
=== file killed.mk
all: early slow
early:
	@echo early
slow:
	+echo $$$$ > sleeper; touch started; exec sleep 30
=== run
trap 'true' INT TERM HUP
for sig in INT TERM HUP; do
  for how in serial parallel; do
    rm -f started started2 trace.json
    markers=started2
    [ $how = serial ] || markers="started started2"
    (
      for m in $markers; do
        i=0; while [ ! -f $m ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
      done
      kill -s $sig 0
    ) &
    j=-j1; [ $how = serial ] || j=-j3
    mk392 -r $j -f $how.mk --trace=trace.json > out 2>&1
    st=$?
    wait
    echo "$sig $how: status $st; $(grep -c 'Interrupt' out) notice"
    jq -r '[.[] | select(.cat == "command") | .name] | sort | join(" ")' trace.json
    jq -r 'last | "last: \(.name)"' trace.json
  done
done
# killed: the file is cut after its last whole event
rm -f started
mk392 -r -f killed.mk --trace=killed.json > out 2>&1 &
pid=$!
i=0; while [ ! -f started ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
kill -s KILL $pid
{ wait $pid; } 2> /dev/null
echo "killed: status $?"
kill $(cat sleeper) 2>/dev/null
jq . killed.json > /dev/null 2>&1 || echo "not JSON as it is"
tail -c 3 killed.json | od -An -c | tr -s ' '
{ sed '$ s/,$//' killed.json; echo ']'; } | jq -r '[.[] | select(.cat == "command") | .name] | join(" ")'
=== stdout
INT serial: status 1; 1 notice
early job sub
last: run
INT parallel: status 1; 1 notice
early job slow sub
last: run
TERM serial: status 1; 1 notice
early job sub
last: run
TERM parallel: status 1; 1 notice
early job slow sub
last: run
HUP serial: status 1; 1 notice
early job sub
last: run
HUP parallel: status 1; 1 notice
early job slow sub
last: run
killed: status 137
not JSON as it is
 } , \n
early
