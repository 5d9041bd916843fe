The total is planned before the commands start: lib is older than src,
so lib's commands run, and so would prog's and other's once lib is new.
lib's command leaves lib as old as it was, so prog stays up to date and
the total shrinks by one; done never passes it.
=== file makefile
all: other
other: prog
	@echo making other
prog: lib
	@echo making prog
lib: src
	@echo lib stays as it was
=== env
TERM=xterm
=== run
touch -t 200001010000 lib
touch -t 200101010000 src
touch -t 200201010000 prog
ptyrun --raw -- mk392 -r -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 0
<CR>[0/3] lib<EL><CR><EL>lib stays as it was
<CR>[1/2] other<EL><CR><EL>making other
