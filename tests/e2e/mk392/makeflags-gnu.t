mk392 started by a recipe of GNU make reads the MAKEFLAGS that GNU make
writes: the first word of option letters without a dash, -jN, the
jobserver word (the recipe is a recursive one, '+', so that mk392 is
handed the jobserver and builds on it), and after "--" the definitions
of GNU make's command line, with their blanks and dollar signs as GNU
make escapes them, taken as command-line definitions before mk392's own
(a definition reaches mk392 as it was written on GNU make's command
line: Z=$$ is a dollar sign in both).
The jobserver word's value (descriptors or, from GNU make 4.4, a fifo) is
shown as JS.
=== file gnu.mk
all:
	@echo "GNU make passes [$$MAKEFLAGS]" | sed 's/--jobserver-auth=[^] ]*/--jobserver-auth=JS/'
	+@mk392 -r $(ARGS) >out.txt 2>err.txt; echo "mk392 status $$?"
	@sed 's/--jobserver-auth=[^] ]*/--jobserver-auth=JS/' out.txt err.txt
=== file makefile
all: bad good
	@echo all: X=[$(X)] Y=[$(Y)] Z=[$(Z)] [$(MAKEFLAGS)]
bad:
	@test x$(X) != x1
good:
	@echo good
=== run
make -f gnu.mk -j4
make -f gnu.mk -k -j2 X=1
make -f gnu.mk -s 'Y=a b' 'Z=$$'
make -f gnu.mk X=1 ARGS=X=2
=== stdout
GNU make passes [ -j4 --jobserver-auth=JS]
mk392 status 0
good
all: X=[] Y=[] Z=[] [ -j4 --jobserver-auth=JS -r ]
GNU make passes [k -j2 --jobserver-auth=JS -- X=1]
mk392 status 1
good
all: X=[1] Y=[] Z=[] [k -j2 --jobserver-auth=JS -- X=1 -r ]
mk392: *** Error code 1 (ignored)
GNU make passes [s -- Z=$$$$ Y=a\ b]
mk392 status 0
good
all: X=[] Y=[a b] Z=[$] [s -- Z=$$ Y=a\ b -r ]
GNU make passes [ -- ARGS=X=2 X=1]
mk392 status 0
good
all: X=[2] Y=[] Z=[] [ -- ARGS=X=2 X=1 -r ]
