The status line is cut to the width of the terminal (here 16 columns),
so that it never wraps.
=== file makefile
a-rather-long-target-name:
	@echo made
=== env
TERM=xterm
=== run
ptyrun --cols 16 --raw -- mk392 -r -j2 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 0
<CR>[0/1] a-rather-l<EL><CR><EL>made
