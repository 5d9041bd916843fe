What a command leaves running when it ends (`sleep 1000 &`, started by
the shell with SIGINT ignored) is ended when a stop signal comes later,
while another target runs: the commands of aa, s1 and s2 (the last two
in a nested run, in mk392 itself or, under -j 8, in a copy of it) have
ended long before. SIGINT sent to mk392 alone or to its whole process
group: the running command is reported and removed as usual, and none
of the background jobs is left running. (The messages are sorted: under
-j their order may vary.) The signal comes once the commands of aa and
sub.mk, and the copy of mk392 that ran the latter, have ended.
=== file makefile
all: aa sub bb
aa :
	+sleep 1000 & echo $$! >> pids; touch $@
sub :
	mk392 -r -f sub.mk
bb :
	+@i=0; while [ "$$(wc -l < pids)" -lt 3 ] && [ $$i -lt 3000 ]; do sleep 0.01; i=$$((i+1)); done; \
	 echo partial > $@; echo $$$$ > bb.pid; touch bb.started; exec sleep 30
=== file sub.mk
all: s1 s2
s1 s2:
	+@sleep 1000 & echo $$! >> pids; touch $@
=== run
trap 'true' INT
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
for jobs in 1 8; do
  for to in alone group; do
    rm -f pids aa s1 s2 bb bb.started bb.pid
    touch pids
    (
      i=0; while [ ! -e bb.started ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
      # The signal comes once the command waits in its sleep and every other
      # command has ended (aa and s2 write their pids before they end, and
      # the copy of mk392 that ran sub.mk ends after them): all that mk392
      # still has running then is sleeps, bb's and the adopted leftovers.
      busy() {
        for c in $(cat /proc/$(cat mk.pid)/task/*/children 2>/dev/null); do
          [ "$(state $c)" = Z ] || [ "$(cat /proc/$c/comm 2>/dev/null)" = sleep ] || return 0
        done
        return 1
      }
      i=0; while { [ "$(cat /proc/$(cat bb.pid)/comm 2>/dev/null)" != sleep ] || busy; } && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
      if [ $to = alone ]; then kill -s INT $(cat mk.pid); else kill -s INT 0; fi
    ) &
    sh -c 'echo $$ > mk.pid; exec mk392 -r -j '$jobs > out 2> err
    st=$?
    wait
    echo "-j $jobs, to $to: status $st, $(wc -l < pids) left behind before the signal"
    grep -v '^$' err | sort
    for p in $(cat pids); do if running $p; then echo "left running: $p"; kill $p; fi; done
  done
done
=== stdout
-j 1, to alone: status 1, 3 left behind before the signal
mk392: *** Error code 130.
mk392: ***Interrupt.
mk392: bb removed.
-j 1, to group: status 1, 3 left behind before the signal
mk392: *** Error code 130.
mk392: ***Interrupt.
mk392: bb removed.
-j 8, to alone: status 1, 3 left behind before the signal
mk392: *** Error code 130.
mk392: ***Interrupt.
mk392: bb removed.
-j 8, to group: status 1, 3 left behind before the signal
mk392: *** Error code 130.
mk392: ***Interrupt.
mk392: bb removed.
