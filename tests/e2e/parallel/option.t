-j N, -jN, -j alone (one per processor) and MAKEFLAGS=-jN; a count that is
not a decimal from 1 to 9999 gets a line on standard error that says
so, the usage text and status 1, as an unknown option does. The option is passed on as -jN.
=== file makefile
all:
	@echo "[$(MAKEFLAGS)]"
=== run
mk392 -r -j 8
mk392 -r -j8 -k
mk392 -r -kj 12
mk392 -r -j all | sed "s/-j$(getconf _NPROCESSORS_ONLN) /-jNPROC /"
MAKEFLAGS=-j5 mk392 -r
for bad in -j0 "-j 0" -j10000 -jx "-j 10000" -j-1; do
  mk392 -r $bad > out 2>err; echo "$bad: status $? $(head -1 out) $(cat err)"
done
=== stdout
[-r -j8 ]
[-r -j8 -k ]
[-r -kj12 ]
[-r -jNPROC ]
[-j5 -r ]
-j0: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
-j 0: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
-j10000: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
-jx: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
-j 10000: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
-j-1: status 1 Usage: mk392: -j: N must be a number from 1 to 9999
