--compdb writes a JSON compile database of the C compiles of the goals
(else of the first target), out of date or not, and runs nothing (.INIT
and .DONE included): one entry for each C source of each cc392 command,
its arguments as clang reads them (-D, -U and -I kept, the memory model
and the other options dropped), in the directory of the run (after -G).
The options come from the command lines as they are expanded for the
target, inline files included (read, not written), and from CC392OPT.
Commands of other programs and links give no entries; a nested run gives
its own (here other.mk's, in the order in which the plan reaches it);
the state of a run with .KEEPSTATE is read, not written.
=== file proj/makefile
.KEEPSTATE :
CC = cc392
CFLAGS = -Ms -Iinc -DA=1
EXTRA = extra.c
.SUFFIXES: .c .obj
.c.obj:
	$(CC) -c $(CFLAGS) -o $@ $<
.INIT:
	echo init
prog.out : main.obj util.obj extra.obj
	$(CC) -o $@ main.obj util.obj extra.obj
	mk392 -f other.mk
	+echo linked > log
extra.obj : extra.c
	$(PRODDIR)/bin/cc392 -c -Ml -UB -f <<EOF
	$(EXTRA)
	EOF
=== file proj/other.mk
other.obj:
	cc392 -c -DOTHER other.c
=== file proj/main.c
=== file proj/util.c
=== file proj/extra.c
=== file proj/main.obj
=== run
cd proj
mk392 -r --compdb; echo "status $?"
CC392OPT=-DENV mk392 -r --compdb util.obj; echo "status $?"
cd .. && mk392 -r -G proj --compdb -n util.obj; echo "status $?"
ls -A proj | grep -v '\.c$'
=== stdout
[
{"directory": "@WORK@/proj", "file": "other.c", "arguments": ["clang", "-xc", "-DOTHER", "-c", "other.c"]},
{"directory": "@WORK@/proj", "file": "main.c", "arguments": ["clang", "-xc", "-Iinc", "-DA=1", "-c", "main.c"]},
{"directory": "@WORK@/proj", "file": "util.c", "arguments": ["clang", "-xc", "-Iinc", "-DA=1", "-c", "util.c"]},
{"directory": "@WORK@/proj", "file": "extra.c", "arguments": ["clang", "-xc", "-UB", "-c", "extra.c"]}
]
status 0
[
{"directory": "@WORK@/proj", "file": "util.c", "arguments": ["clang", "-xc", "-DENV", "-Iinc", "-DA=1", "-c", "util.c"]}
]
status 0
[
{"directory": "@WORK@/proj", "file": "util.c", "arguments": ["clang", "-xc", "-Iinc", "-DA=1", "-c", "util.c"]}
]
status 0
main.obj
makefile
other.mk
