mk392 -j4 is a jobserver of 3 tokens: GNU make started by one of its
commands (a recursive one: its program is make) builds on the same
slots, so it and mk392's own targets never run more than 4 recorded jobs
at a time, and more than one (each job waits, a while at most, until 4
have started). The MAKEFLAGS of the programs mk392 starts holds the
letters of the options GNU make reads alike, -j4, the jobserver's
descriptors and, after "--", its fifo in TMPDIR and -r (which means
something else to GNU make); mk392-only options
(-D, whose makefile lines are left out here, -W, -G) are not in it, while the MAKEFLAGS macro of nested runs
is as ever. A program that runs last finds the 3 tokens in the fifo, and
the fifo is gone when mk392 ends.
=== file makefile
all: gm m1 m2
	@sh -c 'echo "[$$MAKEFLAGS]"' | sed 's/jobserver-auth=[0-9]*,[0-9]*/jobserver-auth=R,W/; s/\(fifo:.*jobserver-\)[0-9a-f]*/\1X/'
	@echo "macro [$(MAKEFLAGS)]"
	+@jobserver_probe ninja probe.out; cat probe.out
gm:
	make -s -f gnu.mk
m1 m2:
	@sh job.sh log 4 $@
=== file gnu.mk
all: g1 g2 g3 g4
g1 g2 g3 g4:
	@sh job.sh log 4 $@
=== file job.sh
echo "start $3" >> "$1"
i=0
while [ "$(grep -c '^start' "$1")" -lt "$2" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
echo "end $3" >> "$1"
=== file most.sh
awk '$1 == "start" { if (++n > most) most = n } $1 == "end" { n-- } END { print most + 0 }' "$1"
=== run
mk392 -r -k -e -D -W job.sh -j4 -G . > out 2>&1
echo "status $?"
sed '/^>>>>* Reading/,/^>>>>* End of/d' out
echo "jobs: $(grep -c '^start' log), at most $(sh most.sh log) at once"
ls tmp
=== stdout
status 0
make -s -f gnu.mk
[ek -j4 --jobserver-auth=R,W -- --jobserver-auth=fifo:@WORK@/tmp/jobserver-X -r]
macro [-r -k -e -D -j4 ]
tokens 3
jobs: 6, at most 4 at once
