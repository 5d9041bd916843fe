Two runs in one TMPDIR: a run that starts while another one builds
(here a run with .KEEPSTATE of its own, which marks temporary files and
looks for what dead runs left) leaves the live run's files alone: its
jobserver fifo and the report file its command is writing are still
there, and the live run reads the report and ends well. Afterwards TMPDIR
is empty.
=== file makefile
.KEEPSTATE:
all: long other
long:
	+@touch long.started; i=0; while [ ! -e go ] && [ $$i -lt 3000 ]; do sleep 0.01; i=$$((i+1)); done; \
	 echo "long: input" >> "$$MK392_DEPFILE"; test -f "$$MK392_DEPFILE" && echo "long: its report file is there"; touch long
other:
	+@:
=== file other/makefile
.KEEPSTATE:
xx:
	+@echo "xx: ../input" >> "$$MK392_DEPFILE"; echo other run; touch xx
=== file input
=== run
mk392 -r -j2 > out 2>&1 &
i=0; while [ ! -e long.started ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
mk392 -r -G other
echo "other: status $?, $(ls tmp | grep -c '^jobserver-') fifo in TMPDIR"
touch go
wait $!
echo "long: status $?"
cat out
mk392 -r -q long; echo "up to date: $?"
echo changed > input; touch -t 203001010000 input
mk392 -r -q long; echo "after the reported input changed: $?"
ls -A tmp
=== stdout
other run
other: status 0, 1 fifo in TMPDIR
long: status 0
long: its report file is there
up to date: 0
after the reported input changed: 1
