When cc392 fails (here its assembler phase), mk392 reports the status,
removes the object that was being made and ends with status 1; the link
command does not run. The objects come from the default rules.
=== file makefile
CC = cc392
prog.out: main.obj
	$(CC) -o prog.out main.obj
=== file main.c
int main(void) { return 0; }
=== file main.obj
stale
=== env
SIM392_STATUS=a392=2
=== run
touch -t 200001010000 main.obj
mk392
echo "status $?"
ls -I home -I tmp
cut -d' ' -f1 phases.log
=== stdout
cc392 -c -o main.obj main.c
status 1
main.c
makefile
phases.log
c392
a392
=== stderr
mk392: *** Error code 1.
mk392: main.obj removed.
