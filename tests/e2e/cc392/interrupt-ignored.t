A driver started with the interrupt ignored stays deaf to it: the run
goes on to its end with status 0.
=== file main.c
int main(void){return 0;}
=== env
SIM392_SLEEP=c392=1
=== run
cc392 -c main.c &
pid=$!
i=0; while [ ! -s phases.log ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
kill -INT $pid
wait $pid
echo "status $?"
ls *.obj
=== stdout
status 0
main.obj
