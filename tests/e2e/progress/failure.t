After a failure the status line is taken off the screen before mk392's
messages, and at the end it is drawn once more and left as the last line,
so it shows how far the build got. Under -k the build goes on past the
failure; .DONE's commands run with the line off the screen, and the line
is left at the end too, since the run fails.
=== file makefile
all: t3
t3: t2
	@echo making t3
t2: t1
	+@echo making t2; echo half > t2; exit 3
t1:
	@echo making t1
.DONE:
	@echo done
=== env
TERM=xterm
=== run
ptyrun --raw -- mk392 -r -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
ptyrun --raw -- mk392 -r -k -j3 > raw
echo "status $?"
sed 's/\x1b\[K/<EL>/g; s/\r$//; s/\r/<CR>/g' raw
=== stdout
status 1
<CR>[0/3] t1<EL><CR><EL>making t1
<CR>[1/3] t2<EL><CR><EL>making t2
mk392: *** Error code 3.
mk392: t2 removed.
<CR>[2/3] t2<EL>
status 1
<CR>[0/3] t1<EL><CR><EL>making t1
<CR>[1/3] t2<EL><CR><EL>making t2
mk392: *** Error code 3 (ignored)
mk392: t2 removed.
<CR>[2/3] t3<EL><CR><EL>making t3
done
<CR>[3/3] t3<EL>
