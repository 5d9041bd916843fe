A shell command that leaves a job running in the background (`cmd &`;
the shell starts it with SIGINT ignored), and a stop signal (SIGINT,
SIGTERM) sent to mk392 alone or to its process group while the command
runs, serially and with two such commands under -j 2: once the command
has ended, what is left of its process group is ended too. The messages
and the status are those of any interrupted command: each failure, the
removal of the half-made target, the interrupt notice, status 1. Neither
the shell nor its background job is left running.
=== file makefile
all: a.out b.out
a.out b.out:
	+echo partial > $@; sleep 30 & echo $$$$ $$! >> pids; sleep 30; wait
=== run
trap 'true' INT TERM
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
# A process that got the signal may take a moment to go; a zombie is gone.
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
for sig in INT TERM; do
  for to in alone group; do
    for jobs in 1 2; do
      rm -f pids
      (
        i=0; while [ "$(cat pids 2>/dev/null | wc -l)" -lt $jobs ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
        read shell job < pids
        if [ $to = alone ]; then kill -s $sig $(ppid $shell); else kill -s $sig 0; fi
      ) &
      mk392 -r -j $jobs > out 2> err
      st=$?
      wait
      echo "$sig $to -j $jobs: status $st, $(grep -c '^echo partial' out) started"
      sort err | uniq -c
      ls ?.out tmp 2>&1
      while read shell job; do
        for p in $shell $job; do if running $p; then echo "left running: $p"; fi; done
      done < pids
    done
  done
done
=== stdout
INT alone -j 1: status 1, 1 started
      1 
      1 mk392: *** Error code 130.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
INT alone -j 2: status 1, 2 started
      1 
      2 mk392: *** Error code 130.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
      1 mk392: b.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
INT group -j 1: status 1, 1 started
      1 
      1 mk392: *** Error code 130.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
INT group -j 2: status 1, 2 started
      1 
      2 mk392: *** Error code 130.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
      1 mk392: b.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
TERM alone -j 1: status 1, 1 started
      1 
      1 mk392: *** Error code 143.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
TERM alone -j 2: status 1, 2 started
      1 
      2 mk392: *** Error code 143.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
      1 mk392: b.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
TERM group -j 1: status 1, 1 started
      1 
      1 mk392: *** Error code 143.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
TERM group -j 2: status 1, 2 started
      1 
      2 mk392: *** Error code 143.
      1 mk392: ***Interrupt.
      1 mk392: a.out removed.
      1 mk392: b.out removed.
ls: cannot access '?.out': No such file or directory
tmp:
