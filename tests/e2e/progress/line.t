Under -j at a terminal (TERM set, not dumb) a status line "[done/total]
target" is drawn at the bottom before mk392 waits for a command: CR, the
text, an erase to the end of the line. Before each block it is taken off
the screen (CR, erase), so the block is written where the line was, and
at the end of a successful run it is off the screen. The chain here runs
one target at a time, so the order is fixed; the script shows CR as <CR>
and the erase as <EL> (the terminal ends lines with CR LF).
=== file makefile
all: t3
t3: t2
	@echo making t3
t2: t1
	@echo making t2
t1:
	@echo making t1
=== env
TERM=xterm
=== run
ptyrun --raw -- mk392 -r -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 0
<CR>[0/3] t1<EL><CR><EL>making t1
<CR>[1/3] t2<EL><CR><EL>making t2
<CR>[2/3] t3<EL><CR><EL>making t3
