An interrupt from the console reaches the driver and the phase together
(the whole process group): the phase dies of it, the driver ends with
status 3 at once and leaves no temporary file and no announcement of the
second source.
=== file a.c
int a;
=== file b.c
int b;
=== env
SIM392_SLEEP=c392=20
=== run
setsid env --default-signal=INT cc392 a.c b.c &
pid=$!
i=0; while [ ! -s phases.log ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
kill -INT -$pid
wait $pid
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
=== stdout
status 3
c392 a.c
=== stderr
a.c:
