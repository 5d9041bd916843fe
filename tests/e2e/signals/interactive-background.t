An interactive run, as a user's shell starts it: mk392 is the terminal's
foreground job in a process group of its own, which its commands share.
A command leaves a job running in the background (`cmd &`, SIGINT
ignored) and Ctrl-C comes while it runs: mk392 reports the command's end,
removes the half-made target, prints the interrupt notice and ends with
1, and the background job is gone. The rest of mk392's process group is
not touched: with the output piped through `tee -i` (which ignores the
interrupt) in a shell that ignores it too, tee copies every message and
ends with 0, and the shell goes on. Ctrl-C is typed once the command's
shell waits in its foreground sleep: a shell still starting it takes the
signal for its own only once that sleep has ended.
=== file makefile
half.out:
	+echo partial > half.out; sleep 30 & echo $$! > bg.new; mv bg.new bg.pid; sleep 30; wait
=== run
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
# Makes the file sleeping once the shell of the command (the parent of
# the background job) has a child other than that job that runs sleep.
sleeping() {
  i=0; while [ $i -lt 3000 ]; do
    if [ -e bg.pid ]; then
      bg=$(cat bg.pid); set -- $(cat /proc/$bg/stat 2>/dev/null)
      for c in $(cat /proc/${4:-0}/task/*/children 2>/dev/null); do
        if [ $c != $bg ] && [ "$(cat /proc/$c/comm 2>/dev/null)" = sleep ]; then touch sleeping; return; fi
      done
    fi
    sleep 0.01; i=$((i+1))
  done
}
sleeping &
ptyrun --job --on sleeping '\003' -- mk392 -r
echo "status $?"
wait
[ -e half.out ] || echo 'half.out is gone'
if running $(cat bg.pid); then echo 'the background job is left running'; fi
rm bg.pid sleeping
sleeping &
ptyrun --job --on sleeping '\003' -- sh -c 'trap "" INT; (trap - INT; exec mk392 -r) 2>&1 | tee -i log; echo "tee $?"'
echo "status $?"
wait
cat log
if running $(cat bg.pid); then echo 'the background job is left running'; fi
=== stdout
echo partial > half.out; sleep 30 & echo $! > bg.new; mv bg.new bg.pid; sleep 30; wait
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
status 1
half.out is gone
echo partial > half.out; sleep 30 & echo $! > bg.new; mv bg.new bg.pid; sleep 30; wait
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
tee 0
status 0
echo partial > half.out; sleep 30 & echo $! > bg.new; mv bg.new bg.pid; sleep 30; wait
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
