The default rules do not change the default goal: the first rule of the
makefile is made, and its objects come from the default suffix rules.
=== file makefile
prog: main.obj
	@echo link $@ from $?
=== file main.c
int main(void) { return 0; }
=== run
mk392 CC=echo
=== stdout
echo -c -o main.obj main.c
-c -o main.obj main.c
link prog from main.obj
