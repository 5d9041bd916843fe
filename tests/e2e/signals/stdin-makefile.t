A stop signal while mk392 copies a makefile from standard input that has
not ended (a pipe whose writer waits): mk392 does not wait for the rest,
removes the copy, prints the interrupt notice and ends with 1.
=== run
mkfifo in.fifo
exec 3<> in.fifo
printf 'all:\n\t@echo never\n' >&3
mk392 -r -f - < in.fifo &
pid=$!
i=0; while [ -z "$(ls tmp)" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
kill -s TERM $pid
wait $pid
echo "status $?"
ls tmp
=== stdout
status 1
=== stderr

mk392: ***Interrupt.
