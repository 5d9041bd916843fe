A stop signal (SIGINT, SIGTERM, SIGHUP) while a command writes its target,
sent to mk392 alone or to its whole process group: the command and what
it started end, mk392 reports the command's failure, removes the half-made
target and the inline file, prints the interrupt notice and ends with 1.
The command runs as a program started directly, through the shell, and
with an inline file. Standard input is no terminal, so the command leads a
process group of its own and mk392 passes the signal on to that group.
Nothing is left running and TMPDIR ends empty.
=== file direct.mk
half.out:
	sh slow.sh half.out
	echo never
=== file shell.mk
half.out:
	+sh slow.sh half.out; echo never
=== file inline.mk
half.out:
	sh slow.sh half.out <<EOF
	inline text
	EOF
	echo never
=== file slow.sh
echo partial > "$1"
echo $$ > pids.new
sh -c 'echo $$ >> pids.new; mv pids.new pids; exec sleep 30'
echo after >> "$1"
=== run
trap 'true' INT TERM HUP
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
comm() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $2; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
# A process that got the signal may take a moment to go; a zombie is gone.
running() {
  i=0; while [ $i -lt 200 ]; do case $(state $1) in gone|Z) return 1;; esac; sleep 0.01; i=$((i+1)); done
}
ancestor() {
  p=$1
  while [ "${p:-0}" -gt 1 ]; do
    [ "$(comm $p)" = "($2)" ] && { echo $p; return; }
    p=$(ppid $p)
  done
}
for sig in INT TERM HUP; do
  for to in alone group; do
    for kind in direct shell inline; do
      rm -f pids
      (
        i=0; while [ ! -s pids ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
        read cmd < pids
        if [ $to = alone ]; then kill -s $sig $(ancestor $cmd mk392); else kill -s $sig 0; fi
      ) &
      mk392 -r -f $kind.mk > out 2> err
      st=$?
      wait
      echo "$sig $to $kind: status $st; $(cat out | sed 's/mk[0-9a-f]*\.tmp/TMP/' | tr '\n' '|')"
      cat err
      [ -e half.out ] && echo "half.out is still there"
      [ -z "$(ls tmp)" ] || echo "left in TMPDIR: $(ls tmp)"
      while read p; do if running $p; then echo "left running: $p"; fi; done < pids
    done
  done
done
=== stdout
INT alone direct: status 1; sh slow.sh half.out|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
INT alone shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
INT alone inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
INT group direct: status 1; sh slow.sh half.out|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
INT group shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
INT group inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
TERM alone direct: status 1; sh slow.sh half.out|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
TERM alone shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
TERM alone inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
TERM group direct: status 1; sh slow.sh half.out|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
TERM group shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
TERM group inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 143.
mk392: half.out removed.

mk392: ***Interrupt.
HUP alone direct: status 1; sh slow.sh half.out|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
HUP alone shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
HUP alone inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
HUP group direct: status 1; sh slow.sh half.out|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
HUP group shell: status 1; sh slow.sh half.out; echo never|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
HUP group inline: status 1; sh slow.sh half.out @WORK@/tmp/TMP|
mk392: *** Error code 129.
mk392: half.out removed.

mk392: ***Interrupt.
