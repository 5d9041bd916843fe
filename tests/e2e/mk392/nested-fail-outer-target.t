A nested run whose command fails ends the program, and the outer target
whose commands were running is removed after the inner one, so the next
run makes it again; serially and under -j 2. A precious outer target
stays.
=== file makefile
all : s1
	@echo ALL
s1 :
	+echo partial > s1
	mk392 -G sub -f sub.mk
	+echo complete > s1
=== file precious.mk
.PRECIOUS : s1
all : s1
	@echo ALL
s1 :
	+echo partial > s1
	mk392 -G sub -f sub.mk
	+echo complete > s1
=== file sub/sub.mk
m1 :
	+echo half > m1; exit 2
=== run
for j in "" "-j 2"; do
  echo "== ${j:-serial}"
  mk392 -r $j; echo "status $?"
  test -e s1 && echo "s1 is still there"
  test -e sub/m1 && echo "m1 is still there"
done
echo "== precious"
mk392 -r -f precious.mk; echo "status $?"
cat s1
=== stdout
== serial
echo partial > s1
mk392 -G sub -f sub.mk
echo half > m1; exit 2
status 1
== -j 2
echo partial > s1
mk392 -G sub -f sub.mk
echo half > m1; exit 2
status 1
== precious
echo partial > s1
mk392 -G sub -f sub.mk
echo half > m1; exit 2
status 1
partial
=== stderr
mk392: *** Error code 2.
mk392: m1 removed.
mk392: s1 removed.
mk392: *** Error code 2.
mk392: m1 removed.
mk392: s1 removed.
mk392: *** Error code 2.
mk392: m1 removed.
