A phase that cannot be started after an earlier phase ran: the compiler
runs, the assembler is missing (then present but not executable). cc392
says "cannot execute" with the path and ends with 2; the compiler's
intermediate output and the argument file are removed and no object is
written. Run from mk392, the failure stops the build there.
=== file makefile
all: main.obj util.obj
main.obj: main.c
	cc392 -c main.c
util.obj: util.c
	cc392 -c util.c
=== file main.c
int main(void){return 0;}
=== file util.c
int util;
=== env
CC392BIN=@WORK@/pbin
=== run
mkdir pbin
ln -s "$(command -v c392)" pbin/c392
cc392 -c main.c
echo "status $?"
echo 'exit 0' > pbin/a392
chmod 644 pbin/a392
mk392 -r
echo "status $?"
cut -d' ' -f1 phases.log
ls
=== stdout
status 2
cc392 -c main.c
status 1
c392
c392
home
main.c
makefile
pbin
phases.log
tmp
util.c
=== stderr
cc392: cannot execute "@WORK@/pbin/a392"
cc392: cannot execute "@WORK@/pbin/a392"
mk392: *** Error code 2.
