A nested make under -j counts on the same line: when it starts, its plan
is added to the total. The line is off the screen while the command that
starts the nested run writes its block so far.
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
	@echo making s2
s1:
	@echo making s1
=== env
TERM=xterm
=== run
ptyrun --raw -- mk392 -r -j2 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 0
<CR>[0/2] pre<EL><CR><EL>making pre
<CR>[1/2] sub<EL><CR><EL>entering sub
mk392 -r -f sub.mk
<CR>[1/4] s1<EL><CR><EL>making s1
<CR>[2/4] s2<EL><CR><EL>making s2
