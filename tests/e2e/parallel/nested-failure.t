A nested make under -j runs in a copy of mk392 beside another target
and ends as it would in this process. Without -k its failure ends the
run: the outer target's block holds the nested run's lines and its
error and removal, the outer target is removed after it, the other
target finishes (it waits until then; it writes what it saw to a file,
since its empty block may come first), status 1.
Under -k the failure is passed over: the outer target goes on with its
next command, the other target is made, and the run ends with status 1.
A nested makefile with a rule line without a colon ends the run with
255, as serially.
=== file makefile
all: s1 sub2
s1:
	+echo partial > s1; touch s1.begun
	mk392 -r -G d1 -f sub.mk
	+echo complete > s1
sub2:
	+@sh wait.sh > sub2.txt; echo sub2 done >> sub2.txt
=== file d1/sub.mk
m1:
	+echo half > m1; exit 2
=== file wait.sh
# Waits (10 s at most) until s1 has been begun and then removed or
# completed.
i=0
while [ ! -e s1.begun ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
while [ -e s1 ] && ! grep -q complete s1 2>/dev/null && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
[ $i -lt 1000 ] || echo "waited in vain"
=== file bad/makefile
all: s1 s2
s1:
	mk392 -r -G d1
s2: s1
	@echo s2 made
=== file bad/d1/makefile
oops
=== run
mk392 -r -j3 2>&1
echo "status $?"
test -e s1 && echo "s1 is still there"
cat sub2.txt
rm s1.begun
echo "== -k"
mk392 -r -k -j3 2>&1
echo "status $?"
cat s1 sub2.txt
echo "== 255"
cd bad && mk392 -r -j3 2>&1
echo "status $?"
=== stdout
echo partial > s1; touch s1.begun
mk392 -r -G d1 -f sub.mk
echo half > m1; exit 2
mk392: *** Error code 2.
mk392: m1 removed.
mk392: s1 removed.
status 1
sub2 done
== -k
echo partial > s1; touch s1.begun
mk392 -r -G d1 -f sub.mk
echo half > m1; exit 2
mk392: *** Error code 2 (ignored)
mk392: m1 removed.
echo complete > s1
status 1
complete
sub2 done
== 255
mk392 -r -G d1
mk392: makefile, line 1: Unexpected end of line seen
status 255
