An interrupt that reaches the driver while a phase runs: the driver lets
the phase end, then removes its temporary files and ends with status 3
without starting the next phase. (The driver is started with the
interrupt at its default action; a shell starts background jobs with it
ignored.)
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=c392=1
=== run
env --default-signal=INT cc392 main.c &
pid=$!
i=0; while [ ! -s phases.log ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
kill -INT $pid
wait $pid
echo "status $?"
cut -d' ' -f1 phases.log
ls
=== stdout
status 3
c392
home
main.c
phases.log
tmp
