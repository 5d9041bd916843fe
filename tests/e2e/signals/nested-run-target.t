A stop signal while a nested run's command runs, sent to mk392 alone or to
its process group, serially and under -j 2: the inner target is removed,
the interrupt notice follows, then the outer target whose commands were
running is removed too, so no half-made target is left at any level.
=== file makefile
all : s1
	@echo ALL
s1 :
	+echo partial > s1
	mk392 -r -G sub -f sub.mk
	+echo complete > s1
=== file sub/sub.mk
m1 :
	sh ../slow.sh m1
=== file slow.sh
echo partial > "$1"
echo $$ > ../pids.new
sh -c 'echo $$ >> ../pids.new; mv ../pids.new ../pids; exec sleep 30'
echo after >> "$1"
=== run
trap 'true' INT TERM
ppid() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $4; }
comm() { set -- $(cat /proc/$1/stat 2>/dev/null); echo $2; }
state() { set -- $(cat /proc/$1/stat 2>/dev/null); echo ${3:-gone}; }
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
for sig in INT TERM; do
  for to in alone group; do
    for j in serial -j2; do
      rm -f pids s1 sub/m1
      (
        i=0; while [ ! -s pids ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
        read cmd < pids
        if [ $to = alone ]; then kill -s $sig $(ancestor $cmd mk392); else kill -s $sig 0; fi
      ) &
      if [ $j = serial ]; then mk392 -r > out 2> err; else mk392 -r $j > out 2> err; fi
      st=$?
      wait
      echo "$sig $to $j: status $st; $(tr '\n' '|' < out)"
      cat err
      [ -e s1 ] && echo "s1 is still there"
      [ -e sub/m1 ] && echo "m1 is still there"
      while read p; do if running $p; then echo "left running: $p"; fi; done < pids
    done
  done
done
=== stdout re
INT alone serial: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 130\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
INT alone -j2: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 130\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
INT group serial: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 130\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
INT group -j2: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 130\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
TERM alone serial: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 143\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
TERM alone -j2: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 143\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
TERM group serial: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 143\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
TERM group -j2: status 1; echo partial > s1\|mk392 -r -G sub -f sub.mk\|sh ../slow.sh m1\|
mk392: \*\*\* Error code 143\.
mk392: m1 removed\.

mk392: \*\*\*Interrupt\.
mk392: s1 removed\.
