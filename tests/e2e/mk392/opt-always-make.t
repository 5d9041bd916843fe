-B and --always-make: on an up-to-date tree every target reached is out
of date and its commands run: those of its own rule, and the suffix rule
whose source exists (main.obj, with a dependency line of its own, and
start.obj, with no rule at all); a file that no rule makes (lib.obj) is
left as it is. -n shows what would run, --graph fills every such target
red, -t touches them all. -B is passed on in MAKEFLAGS.
.DEFAULT runs for a target without a rule (a.txt) with or without -B, as
it always does; what depends on it (all.txt) is remade under -B only.
=== file makefile
.SUFFIXES: .c .asm .obj
.c.obj:
	+echo cc $< >$@
.asm.obj:
	+echo as $< >$@
prog.out: main.obj start.obj lib.obj
	+cat main.obj start.obj lib.obj >$@
main.obj: main.c
flags:
	@echo "[$(MAKEFLAGS)]"
=== file main.c
=== file start.asm
=== file lib.obj
lib
=== file default.mk
all.txt: a.txt
	+cat a.txt >all.txt
.DEFAULT:
	echo default $@
=== file a.txt
a
=== run
mk392 -r >/dev/null
touch -t 202001010000 main.c start.asm lib.obj a.txt
touch -t 202001020000 main.obj start.obj
touch -t 202001030000 prog.out all.txt
echo "-- up to date:"
mk392 -r
echo "-- -B -n:"
mk392 -r -B -n
echo "-- --graph -B:"
mk392 -r --graph -B
echo "-- --graph: $(mk392 -r --graph | grep -c fillcolor) filled"
echo "-- --always-make:"
mk392 -r --always-make; echo "status $?"
cat prog.out
echo "-- then up to date:"
mk392 -r
echo "-- -B -t:"
mk392 -r -B -t
echo "-- passed on:"
mk392 -r -B flags
mk392 -r --always-make flags
echo "-- .DEFAULT:"
mk392 -r -f default.mk
mk392 -r -f default.mk -B
=== stdout
-- up to date:
-- -B -n:
echo cc main.c >main.obj
echo as start.asm >start.obj
cat main.obj start.obj lib.obj >prog.out
-- --graph -B:
digraph mk392 {
	node [shape=box];
	"prog.out" [label="prog.out", style=filled, fillcolor="#f4a0a0"];
	"main.obj" [label="main.obj", style=filled, fillcolor="#f4a0a0"];
	"main.c" [label="main.c", shape=ellipse];
	"start.obj" [label="start.obj", style=filled, fillcolor="#f4a0a0"];
	"start.asm" [label="start.asm", shape=ellipse];
	"lib.obj" [label="lib.obj", shape=ellipse];
	"prog.out" -> "main.obj";
	"prog.out" -> "start.obj";
	"prog.out" -> "lib.obj";
	"main.obj" -> "main.c" [label=".c.obj"];
	"start.obj" -> "start.asm" [style=dashed, label=".asm.obj"];
}
-- --graph: 0 filled
-- --always-make:
echo cc main.c >main.obj
echo as start.asm >start.obj
cat main.obj start.obj lib.obj >prog.out
status 0
cc main.c
as start.asm
lib
-- then up to date:
-- -B -t:
touch main.obj
touch start.obj
touch prog.out
-- passed on:
[-r -B ]
[-r -B ]
-- .DEFAULT:
echo default a.txt
default a.txt
echo default a.txt
default a.txt
cat a.txt >all.txt
