A nested make under -j counts on the same line: when its build starts,
its plan is added to the total, and the line shows its targets as they
start (the nested run, in a copy of mk392, tells the line's process at
each of its waits). The outer target's block, the nested run's blocks
inside it, comes when the outer target ends. Each nested command waits
until the line has shown it.
=== file makefile
all: sub
sub: pre
	@echo entering sub
	mk392 -r -f sub.mk
pre:
	@echo making pre
=== file sub.mk
inner: s2
s2: s1
	+@i=0; until grep -q '\[2/4\] s2' raw || [ $$i -ge 3000 ]; do sleep 0.01; i=$$((i+1)); done; echo making s2
s1:
	+@i=0; until grep -q '\[1/4\] s1' raw || [ $$i -ge 3000 ]; do sleep 0.01; i=$$((i+1)); done; echo making s1
=== env
TERM=xterm
=== run
ptyrun --raw -- mk392 -r -j2 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 0
<CR>[0/2] pre<EL><CR><EL>making pre
<CR>[1/2] sub<EL><CR>[1/4] s1<EL><CR>[2/4] s2<EL><CR><EL>entering sub
mk392 -r -f sub.mk
making s1
making s2
