MAKEFLAGS set by hand is read as mk392's own: a first word without a dash
is a name and has no effect (MAKEFLAGS=other, and =ks, which GNU make
would read as -k -s), while option words take effect. Only under GNU make
(MAKELEVEL in the environment) is a first word of GNU make's letters read
as its options, and then "other" is still a name.
=== file makefile
all: bad good
	@echo "all [$(MAKEFLAGS)]"
bad:
	@false
good:
	@echo good
=== run
for value in other ks "-k -s" "ks -- X=1"; do
  echo "== MAKEFLAGS=$value"
  MAKEFLAGS=$value mk392 -r 2>&1; echo "status $?"
  echo "== MAKEFLAGS=$value MAKELEVEL=1"
  MAKEFLAGS=$value MAKELEVEL=1 mk392 -r 2>&1; echo "status $?"
done
=== stdout
== MAKEFLAGS=other
mk392: *** Error code 1.
status 1
== MAKEFLAGS=other MAKELEVEL=1
mk392: *** Error code 1.
status 1
== MAKEFLAGS=ks
mk392: *** Error code 1.
status 1
== MAKEFLAGS=ks MAKELEVEL=1
mk392: *** Error code 1 (ignored)
good
all [ks -r ]
status 1
== MAKEFLAGS=-k -s
mk392: *** Error code 1 (ignored)
good
all [-k -s -r ]
status 1
== MAKEFLAGS=-k -s MAKELEVEL=1
mk392: *** Error code 1 (ignored)
good
all [-k -s -r ]
status 1
== MAKEFLAGS=ks -- X=1
mk392: *** Error code 1.
status 1
== MAKEFLAGS=ks -- X=1 MAKELEVEL=1
mk392: *** Error code 1 (ignored)
good
all [ks -- X=1 -r ]
status 1
