An interrupt that arrives while the last command of .DONE runs, where the
command itself ignores it and succeeds: no check point follows, but the
run was interrupted, so it ends with the notice and status 1, never 0.
The same when the interrupt comes while the makefile is read from
standard input and no goal follows.
=== file makefile
all:
	@echo made
.DONE:
	+trap '' INT; touch started; sleep 2; echo done
=== run
trap 'true' INT
(
  i=0; while [ ! -f started ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done
  kill -s INT 0
) &
mk392 -r
echo "status $?"
wait
( sleep 1; kill -s INT 0 ) &
{ sleep 3; } | mk392 -r -f -
echo "status $?"
wait
=== stdout
made
trap '' INT; touch started; sleep 2; echo done
done
status 1
status 1
=== stderr

mk392: ***Interrupt.

mk392: ***Interrupt.
