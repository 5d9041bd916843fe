Without every condition of the status line, the output is exactly what
-j writes without it: standard output a pipe (also when standard error is
the terminal), TERM not set, empty or dumb, -s, .SILENT, -j 1. The script
shows CR as <CR> and the erase as <EL>: none is left.
=== file makefile
all: t2
t2: t1
	@echo making t2
t1:
	@echo making t1
=== file silent.mk
.SILENT:
include makefile
=== env
TERM=xterm
=== run
vis() { sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' | tr '\n' ' '; echo; }
echo "a pipe: $(mk392 -r -j3 2>&1 | vis)"
echo "a pipe, errors at the terminal: $(ptyrun --raw -- sh -c 'mk392 -r -j3 | cat' | vis)"
echo "no TERM: $(unset TERM; ptyrun --raw -- mk392 -r -j3 | vis)"
echo "empty TERM: $(TERM= ptyrun --raw -- mk392 -r -j3 | vis)"
echo "dumb: $(TERM=dumb ptyrun --raw -- mk392 -r -j3 | vis)"
echo "-s: $(ptyrun --raw -- mk392 -r -s -j3 | vis)"
echo ".SILENT: $(ptyrun --raw -- mk392 -r -f silent.mk -j3 | vis)"
echo "-j 1: $(ptyrun --raw -- mk392 -r -j1 | vis)"
echo "the line: $(ptyrun --raw -- mk392 -r -j3 | vis)"
=== stdout
a pipe: making t1 making t2 
a pipe, errors at the terminal: making t1 making t2 
no TERM: making t1 making t2 
empty TERM: making t1 making t2 
dumb: making t1 making t2 
-s: making t1 making t2 
.SILENT: making t1 making t2 
-j 1: making t1 making t2 
the line: <CR>[0/2] t1<EL><CR><EL>making t1 <CR>[1/2] t2<EL><CR><EL>making t2 
