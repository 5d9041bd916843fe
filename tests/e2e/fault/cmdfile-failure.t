A program run through a temporary command file fails: mk392 reports its
status, removes the half-made target and the command file; nothing is
left in TMPDIR. The program saw its arguments in the file.
=== file makefile
TMP_CCPROG = ./prog.sh
TMP_CCOPT = -f
all: out.bin
out.bin:
	./prog.sh aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccccccccccccccccccccccccccc
=== file prog.sh
#!/bin/sh
echo partial > out.bin
wc -l < "$2" | tr -d ' '
exit 5
=== run
chmod +x prog.sh
mk392 -r
echo "status $?"
ls
=== stdout
./prog.sh aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccccccccccccccccccccccccccc
mk392: using temporary file
3
status 1
home
makefile
prog.sh
tmp
=== stderr
mk392: *** Error code 5.
mk392: out.bin removed.
