Ctrl-C at the terminal while a target runs: the status line is taken off
the screen before the interrupted target's block, the failure, the
removal and the interrupt notice are written, and then left below them.
=== file makefile
all: t2
t2: t1
	+@echo making t2; echo half > t2; touch started; exec sleep 30
t1:
	@echo making t1
=== env
TERM=xterm
=== run
ptyrun --raw --on started '\003' -- mk392 -r -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
[ -e t2 ] || echo "t2 is gone"
=== stdout
status 1
<CR>[0/2] t1<EL><CR><EL>making t1
<CR>[1/2] t2<EL><CR><EL>making t2
mk392: *** Error code 130.
mk392: t2 removed.

mk392: ***Interrupt.
<CR>[1/2] t2<EL>
t2 is gone
