Nested makes under -j4 run at the same time (each first nested target
waits, a while at most, until all three nested runs have started one)
and each outer target's block comes whole, with the nested run's blocks
inside it in the order of a serial run: the blocks of the parallel run
are those of the serial run, in another order. -n, -q and -t print
exactly what a serial run prints and end with its status.
=== file makefile
all: sub1 sub2 sub3
	@echo all done
sub1:
	@echo sub1 begins
	mk392 -r -G d1 -f sub.mk
	@echo sub1 ends
sub2:
	@echo sub2 begins
	mk392 -r -G d2 -f sub.mk
	@echo sub2 ends
sub3:
	@echo sub3 begins
	mk392 -r -G d3 -f sub.mk
	@echo sub3 ends
=== file d1/sub.mk
tc: tb
	@echo c of d1
tb: ta
	+@echo b of d1; echo b of d1 again
ta:
	+@touch ../a1.started; sh ../wait.sh $(W); echo a of d1
=== file d2/sub.mk
tc: tb
	@echo c of d2
tb: ta
	+@echo b of d2; echo b of d2 again
ta:
	+@touch ../a2.started; sh ../wait.sh $(W); echo a of d2
=== file d3/sub.mk
tc: tb
	@echo c of d3
tb: ta
	+@echo b of d3; echo b of d3 again
ta:
	+@touch ../a3.started; sh ../wait.sh $(W); echo a of d3
=== file wait.sh
# Waits (10 s at most) until $1 nested runs have started their first target.
i=0
while [ "$(ls ../a?.started 2>/dev/null | wc -l)" -lt "$1" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
[ $i -lt 1000 ] || echo "waited in vain"
=== file blocks.sh
# The blocks of the outer targets of $1, one a line, sorted.
awk '/^sub. begins$/ { b = "" } { b = b $0 "|" } /^sub. ends$/ { print b } /^all done$/ { print }' "$1" | sort
=== run
mk392 -r W=1 > serial 2>&1
echo "serial: status $?"
rm -f a?.started
mk392 -r -j4 W=3 > parallel 2>&1
echo "-j4: status $?"
sh blocks.sh serial > serial.blocks
sh blocks.sh parallel > parallel.blocks
cmp serial.blocks parallel.blocks && echo "the same blocks"
wc -l < parallel
cat serial.blocks
for opt in -n -q -t; do
  mk392 -r $opt W=1 > serial 2>&1; s=$?
  rm -f sub? all d?/t?
  mk392 -r $opt -j4 W=1 > parallel 2>&1; p=$?
  cmp serial parallel && echo "$opt: the same output, status $s and $p"
done
=== stdout
serial: status 0
-j4: status 0
the same blocks
22
all done
sub1 begins|mk392 -r -G d1 -f sub.mk|a of d1|b of d1|b of d1 again|c of d1|sub1 ends|
sub2 begins|mk392 -r -G d2 -f sub.mk|a of d2|b of d2|b of d2 again|c of d2|sub2 ends|
sub3 begins|mk392 -r -G d3 -f sub.mk|a of d3|b of d3|b of d3 again|c of d3|sub3 ends|
-n: the same output, status 0 and 0
-q: the same output, status 1 and 1
-t: the same output, status 0 and 0
