A parallel build decides what a serial run decides where the order of
looking at targets matters. a.obj has a rule without commands and waits
for j; its suffix search then asks for the missing a.c, which nothing
makes and which it does not require: a.c counts as examined, and all,
which names it, goes on. Under -j all reaches a.c while a.obj still
waits: it waits in turn, so -j2 succeeds as the serial run does. In the
second makefile b.y's first examination (from b.c's search, up to date)
passes the suffix rule over, so yacc never runs for b.c, also under -j.
=== file examined/makefile
.SUFFIXES: .c .obj
.c.obj:
	@echo cc $@
all : a.obj a.c
	@echo link all
a.obj : j
j :
	@echo made j
=== file first/makefile
.SUFFIXES: .y .c
.y.c:
	@echo yacc $@
b.c : j
j :
	@echo made j
b.y :
	@echo make b.y
=== run
cd examined
mk392 -r; echo "serial $?"
mk392 -r -j2; echo "-j2 $?"
cd ../first
touch -t 200001010000 b.c b.y
mk392 -r b.c b.y; echo "serial $?"
mk392 -r -j2 b.c b.y; echo "-j2 $?"
=== stdout
made j
link all
serial 0
made j
link all
-j2 0
made j
serial 0
made j
-j2 0
