SIGINT and SIGTERM to mk392 alone while four targets run under -j: every
running command ends, each failure is reported after its target's block,
every half-made target and inline file is removed, then the interrupt
notice; nothing is left running and TMPDIR ends empty.
=== file makefile
all: t1 t2 t3 t4 t5
t1 t2 t3 t4 t5:
	+cat <<EOF > $@; echo $$$$ >> pids; touch $@.started; exec sleep 30
	text of $@
	EOF
=== run
trap 'true' INT TERM
for sig in INT TERM; do
  rm -f pids t*.started
  (
    i=0; while [ "$(ls t*.started 2>/dev/null | wc -l)" -lt 4 ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
    set -- $(cat /proc/$(head -1 pids)/stat); kill -s $sig $4
  ) &
  mk392 -r -j4 > out 2> err
  st=$?
  wait
  echo "$sig: status $st"
  grep -c '^cat ' out
  sort err | uniq -c
  ls t? 2>/dev/null
  ls tmp
  while read p; do
    i=0; while [ -d /proc/$p ] && [ "$(cut -d' ' -f3 /proc/$p/stat)" != Z ] && [ $i -lt 200 ]; do sleep 0.01; i=$((i+1)); done
    [ -d /proc/$p ] && [ "$(cut -d' ' -f3 /proc/$p/stat)" != Z ] && echo "left running: $p"
  done < pids
done
true
=== stdout
INT: status 1
4
      1 
      4 mk392: *** Error code 130.
      1 mk392: ***Interrupt.
      1 mk392: t1 removed.
      1 mk392: t2 removed.
      1 mk392: t3 removed.
      1 mk392: t4 removed.
TERM: status 1
4
      1 
      4 mk392: *** Error code 143.
      1 mk392: ***Interrupt.
      1 mk392: t1 removed.
      1 mk392: t2 removed.
      1 mk392: t3 removed.
      1 mk392: t4 removed.
