A stop signal (SIGINT, SIGTERM, SIGHUP) while a phase runs, sent to the
program alone or to its process group: mk392 running cc392 running the
compiler, and cc392 on its own. The signal reaches every level: the phase
ends by it (its pid file has no exit line), cc392 removes its temporary
files and ends with 3, mk392 reports that, finds no object to remove,
prints the interrupt notice and ends with 1. Nothing is left running and
TMPDIR ends empty.
=== file makefile
main.obj: main.c
	cc392 -c main.c
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=c392=30
SIM392_PIDS=@WORK@/pids
=== run
trap 'true' INT TERM HUP
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
for sig in INT TERM HUP; do
  for to in alone group; do
    for prog in mk392 cc392; do
      rm -f pids
      (
        i=0; while [ ! -s pids ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
        read name phase start driver < pids
        if [ $to = group ]; then kill -s $sig 0
        elif [ $prog = cc392 ]; then kill -s $sig $driver
        else kill -s $sig $(ppid $driver)
        fi
      ) &
      if [ $prog = mk392 ]; then mk392 -r > out 2> err; else cc392 -c main.c > out 2> err; fi
      st=$?
      wait
      echo "$sig $to $prog: status $st"
      cat out err
      cut -d' ' -f1,3 pids
      ls main.obj tmp 2>&1
      read name phase start driver < pids
      for p in $phase $driver; do if running $p; then echo "left running: $p"; fi; done
    done
  done
done
=== stdout
INT alone mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT alone cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT group mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT group cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM alone mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM alone cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM group mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM group cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
HUP alone mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
HUP alone cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
HUP group mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
HUP group cc392: status 3
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
