A stop signal that was ignored when mk392 or cc392 started (nohup, or
trap '' in the calling shell) stays ignored, by the program and by what
it starts: the signals that the command and the phase send to their
parent change nothing.
=== file makefile
all:
	+kill -HUP $$PPID; kill -TERM $$PPID; echo command went on
	@echo mk392 went on
=== file bin/c392
#!/bin/sh
kill -HUP $PPID
kill -TERM $PPID
exec "$SIMBIN/c392" "$@"
=== file main.c
int main(void){return 0;}
=== env
SIMBIN=@SIMBIN@
CC392BIN=@WORK@/bin
=== run
chmod +x bin/c392
ln -s "$SIMBIN/a392" bin/a392
trap '' HUP TERM
mk392 -r; echo "status $?"
cc392 -c main.c; echo "status $?"
ls main.obj
=== stdout
kill -HUP $PPID; kill -TERM $PPID; echo command went on
command went on
mk392 went on
status 0
status 0
main.obj
