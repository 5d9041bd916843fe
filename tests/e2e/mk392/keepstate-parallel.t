With .KEEPSTATE a parallel build records every target, each with the files
its own commands reported: after one input changes, -j4 remakes exactly
the target that reported it, and then nothing.
=== file makefile
.KEEPSTATE :
all : t1 t2 t3 t4 t5 t6
t1 t2 t3 t4 t5 t6 :
	@echo "$@: $@.in" >> "$$MK392_DEPFILE"; cat $@.in > $@; echo made $@
=== run
for t in 1 2 3 4 5 6; do echo $t > t$t.in; done
touch -t 200001010000 *.in
mk392 -r -j4 | sort; echo "status $?"
touch -t 200101010000 t1 t2 t3 t4 t5 t6
echo changed > t3.in
mk392 -r -j4; echo "changed $?"
mk392 -r -j4; echo "again $?"
=== stdout
made t1
made t2
made t3
made t4
made t5
made t6
status 0
made t3
changed 0
again 0
