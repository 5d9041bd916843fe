A phase that has ended left a process running in the background (the
compiler, with SIGINT ignored, as a script's `cmd &`), and a stop signal
comes while a later phase runs (the assembler): once that phase has
ended, cc392 ends the compiler's background process too, before it
removes its temporary files and ends with 3; under mk392 the same. Sent
to the program alone (cc392, or mk392 that runs it) or to the whole
process group.
=== file makefile
main.obj: main.c
	cc392 -c main.c
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=a392=30
SIM392_BACKGROUND=c392=30
SIM392_PIDS=@WORK@/pids
=== run
trap 'true' INT
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
for to in alone group; do
  for prog in mk392 cc392; do
    rm -f pids
    (
      i=0; while ! grep -q '^a392 .* start' pids 2>/dev/null && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
      driver=$(grep '^a392 .* start' pids | cut -d' ' -f4)
      if [ $to = group ]; then kill -s INT 0
      elif [ $prog = cc392 ]; then kill -s INT $driver
      else kill -s INT $(ppid $driver)
      fi
    ) &
    if [ $prog = mk392 ]; then mk392 -r > out 2> err; else cc392 -c main.c > out 2> err; fi
    st=$?
    wait
    echo "$to $prog: status $st"
    grep -v '^$' err
    cut -d' ' -f1,3 pids | sort
    while read name pid what parent; do if running $pid; then echo "left running: $name $what"; fi; done < pids
  done
done
=== stdout
alone mk392: status 1
mk392: *** Error code 3.
mk392: ***Interrupt.
a392 start
c392 background
c392 exit
c392 start
alone cc392: status 3
a392 start
c392 background
c392 exit
c392 start
group mk392: status 1
mk392: *** Error code 3.
mk392: ***Interrupt.
a392 start
c392 background
c392 exit
c392 start
group cc392: status 3
a392 start
c392 background
c392 exit
c392 start
