The typical request: a makefile whose .c.obj rule runs cc392 -c $< and
whose link rule runs cc392; cc392 runs the (simulated) phases, and mk392
shows each command and ends with status 0. A second run finds
prog.out up to date and runs nothing.
=== file makefile
CC = cc392
.SUFFIXES: .c .obj
prog.out: main.obj
	$(CC) -o prog.out main.obj
.c.obj:
	$(CC) -c $<
=== file main.c
int main(void) { return 0; }
=== run
mk392
echo "status $?"
ls -I home -I tmp
cut -d' ' -f1 phases.log
mk392
echo "again $?"
=== stdout
cc392 -c main.c
cc392 -o prog.out main.obj
status 0
main.c
main.obj
makefile
phases.log
prog.out
c392
a392
l392
l392
again 0
