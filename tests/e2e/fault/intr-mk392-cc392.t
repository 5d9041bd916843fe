The console interrupt in a build: mk392 runs cc392, which runs the
compiler. All three get SIGINT. The compiler dies, cc392 ends with 3 and
removes its temporary files, mk392 reports the status, finds no object to
remove, prints the interrupt notice and ends with 1; the goal after the
interrupted one is not made.
=== file makefile
all: main.obj util.obj
main.obj: main.c
	cc392 -c main.c
util.obj: util.c
	cc392 -c util.c
=== file main.c
int main(void){return 0;}
=== file util.c
int util;
=== env
SIM392_SLEEP=c392=5
=== run
trap 'true' INT
(
  i=0; while [ ! -s phases.log ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done
  kill -s INT 0
) &
mk392 -r
echo "status $?"
wait
cut -d' ' -f1 phases.log
ls
=== stdout
cc392 -c main.c
status 1
c392
home
main.c
makefile
phases.log
tmp
util.c
=== stderr
mk392: *** Error code 3.

mk392: ***Interrupt.
