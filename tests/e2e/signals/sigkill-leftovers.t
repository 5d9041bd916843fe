SIGKILL of mk392 -j8 while nested runs build in copies of it and a
target of its own runs (the kill comes once every command has written
its marker). The copies end with it, as on SIGTERM, and their commands
end too; what the killed run left in TMPDIR (the jobserver's fifo, the
report file of its own running command, the directory that marks a
run's temporary files) stays while that command runs on, since it may
still write to it, and is removed by the first run after it has ended,
before that run does anything else: TMPDIR is empty again, and no
process of the killed run is left.
=== file makefile
.KEEPSTATE:
all: n1 n2 t1
n1 n2:
	mk392 -r -f sub.mk T=$@
t1:
	+@echo "t1: input" >> "$$MK392_DEPFILE"; touch t1.started; \
	 i=0; while [ ! -e killed ] && [ $$i -lt 3000 ]; do sleep 0.01; i=$$((i+1)); done
again:
	@echo again
=== file sub.mk
.KEEPSTATE:
all: $(T)a $(T)b
$(T)a $(T)b:
	+@echo $$$$ >> pids; touch $@.started; sleep 1000
=== file input
=== run
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
gone() {
  i=0; while [ $i -lt 1000 ]; do case $(state $1) in gone|Z) return 0;; esac; sleep 0.01; i=$((i+1)); done
  return 1
}
sh -c 'echo $$ > mk.pid; exec mk392 -r -j8' > out 2>&1 &
i=0; while [ "$(ls *.started 2>/dev/null | wc -l)" -lt 5 ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
mk=$(cat mk.pid)
# The copies of mk392 and the shell of t1.
cat /proc/$mk/task/*/children > procs
echo "$(wc -w < procs) children, $(wc -l < pids) commands in the copies"
kill -9 $mk
wait
left() {
  ls -A tmp | sed -e 's/^mk[0-9a-z]*\.tmp$/mkNAME.tmp/' -e 's/^jobserver-[0-9a-f]*$/jobserver-NAME/' \
    -e 's/^\.tool392-[0-9]*$/.tool392-UID/' | sort | paste -s -d ' '
}
# The copies end with their commands; t1 runs on until it is told.
for p in $(cat pids); do gone $p || echo "left running: $p"; done
for p in $(cat procs); do [ "$(cat /proc/$p/comm 2>/dev/null)" = mk392 ] && { gone $p || echo "left running: copy $p"; }; done
echo "left in TMPDIR by the killed run: $(left)"
mk392 -r again
echo "while its command still runs, the next run leaves them: $(left)"
touch killed
for p in $(cat procs); do gone $p || echo "left running: $p"; done
mk392 -r again
echo "status $?"
ls -A tmp
=== stdout
3 children, 4 commands in the copies
left in TMPDIR by the killed run: .tool392-UID jobserver-NAME mkNAME.tmp
again
while its command still runs, the next run leaves them: .tool392-UID jobserver-NAME mkNAME.tmp
again
status 0
