A phase that leaves a process running in the background (with SIGINT
ignored, as a script's `cmd &`), and a stop signal (SIGINT, SIGTERM) sent
to the program alone or to its process group while the phase runs:
mk392 running cc392 running the compiler, and cc392 on its own. Once the
phase has ended, what is left of its process group is ended too: neither
the phase nor its background process has an exit line in the pid file,
and neither is left running. cc392 removes its temporary files and ends
with 3, mk392 reports that and ends with 1, as for any interrupted phase.
=== file makefile
main.obj: main.c
	cc392 -c main.c
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=c392=30
SIM392_BACKGROUND=c392=30
SIM392_PIDS=@WORK@/pids
=== run
trap 'true' INT TERM
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
for sig in INT TERM; do
  for to in alone group; do
    for prog in mk392 cc392; do
      rm -f pids
      (
        i=0; while ! grep -q background pids 2>/dev/null && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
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
      cut -d' ' -f1,3 pids | sort
      ls main.obj tmp 2>&1
      while read name pid what parent; do if running $pid; then echo "left running: $name $what"; fi; done < pids
    done
  done
done
=== stdout
INT alone mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT alone cc392: status 3
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT group mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
INT group cc392: status 3
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM alone mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM alone cc392: status 3
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM group mk392: status 1
cc392 -c main.c
mk392: *** Error code 3.

mk392: ***Interrupt.
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
TERM group cc392: status 3
c392 background
c392 start
ls: cannot access 'main.obj': No such file or directory
tmp:
