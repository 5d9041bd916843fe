The console interrupt while a phase runs: the phase and cc392 both get
it; cc392 ends with 3, removes every temporary file and writes no
object, and no later phase starts.
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=c392=5
=== run
trap 'true' INT
(
  i=0; while [ ! -s phases.log ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done
  kill -s INT 0
) &
cc392 -c main.c
echo "status $?"
wait
cut -d' ' -f1 phases.log
ls
=== stdout
status 3
c392
home
main.c
phases.log
tmp
