--print-directory prints "mk392[LEVEL]: Entering directory 'DIR'" and
"mk392[LEVEL]: Leaving directory 'DIR'" on standard output around the
work of each run in its directory (absolute, after -G), in GNU make's
form that editors follow: for the outermost run, for each nested run one
level deeper, also when a run fails (after its message). LEVEL starts
from GNU make's MAKELEVEL. --no-print-directory after it turns the lines
off; -w still joins standard error to standard output and prints none.
The answer of --compdb (or --targets, --graph) is all that standard
output holds: no directory lines, also from its nested runs.
=== file makefile
all:
	@echo top
	$(MAKE) -G sub
	@echo top again
=== file sub/makefile
all:
	@echo in sub
	$(MAKE) -G deeper
=== file sub/deeper/makefile
all:
	@echo in deeper
=== file failing.mk
all:
	$(MAKE) -G sub -f ../failing.mk inner
inner:
	@false
=== run
mk392 -r --print-directory
echo "status $?"
mk392 -r -f failing.mk --print-directory 2>&1
echo "status $?"
MAKELEVEL=2 mk392 -r -G sub/deeper --print-directory
mk392 -r --print-directory --no-print-directory -G sub/deeper
mk392 -r -w -G sub/deeper
mk392 -r --print-directory --compdb
mk392 -r --print-directory --targets
=== stdout
mk392[0]: Entering directory '@WORK@'
top
mk392 -G sub
mk392[1]: Entering directory '@WORK@/sub'
in sub
mk392 -G deeper
mk392[2]: Entering directory '@WORK@/sub/deeper'
in deeper
mk392[2]: Leaving directory '@WORK@/sub/deeper'
mk392[1]: Leaving directory '@WORK@/sub'
top again
mk392[0]: Leaving directory '@WORK@'
status 0
mk392[0]: Entering directory '@WORK@'
mk392 -G sub -f ../failing.mk inner
mk392[1]: Entering directory '@WORK@/sub'
mk392: *** Error code 1.
mk392[1]: Leaving directory '@WORK@/sub'
mk392[0]: Leaving directory '@WORK@'
status 1
mk392[2]: Entering directory '@WORK@/sub/deeper'
in deeper
mk392[2]: Leaving directory '@WORK@/sub/deeper'
in deeper
in deeper
[]
all
