The commands of .DONE see the local macros of the last target whose
commands ran, serial or parallel, and a makefile's own definition of
one until a target defines it; $? and $! are those the walk defined
last (a target with a rule of its own, commands or not). Under
.KEEPSTATE the command lines the state compares (of targets up to
date, with a value that expands further or not) leave them as they
are.
=== file makefile
.KEEPSTATE:
@F = before
L = $$$$HOME
all: t1 t2
t1: s1
	@echo $(@F) > t1
t2: s2
	@echo $(L) $@ > t2
.DONE:
	@echo "done: @=[$@] @F=[$(@F)] ?=[$?] !=[$!]"
=== run
touch s1 s2
mk392 -r
touch s1 s2
mk392 -r
mk392 -r -j2
touch -t 200001010000 t1 t2
mk392 -r -j2 t2
cat t1
=== stdout
done: @=[t2] @F=[t2] ?=[t1 t2 ] !=[t1 t2 ]
done: @=[] @F=[before] ?=[t1 t2 ] !=[t1 t2 ]
done: @=[] @F=[before] ?=[t1 t2 ] !=[t1 t2 ]
done: @=[] @F=[before] ?=[s2 ] !=[s2 ]
t1
