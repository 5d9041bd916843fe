--graph prints the dependency graph of the goals (else of the first
target) in Graphviz DOT: explicit dependencies as solid edges, the source
a suffix rule found as a dashed edge labelled with the rule. Out-of-date
targets, and what depends on them, are filled red; -W targets blue;
plain files are ellipses; a missing file is dashed. Nothing runs (.INIT
and .DONE included) and no file changes; -n and -t change nothing.
=== file makefile
.SUFFIXES: .c .obj
.c.obj:
	echo cc $<
.INIT:
	echo init
prog : main.obj sub/util.obj stamp
	echo link
main.obj : main.h
stamp :
.DONE:
	echo done
=== file main.c
=== file main.h
=== file sub/util.c
=== file sub/util.obj
=== file prog
=== file main.obj
=== run
touch -t 200001010000 main.c sub/util.c
touch -t 200101010000 main.obj sub/util.obj prog
touch -t 200201010000 main.h
mk392 -r --graph -n
echo "status $?"
find . -type f | sort
ls -l --time-style=+%Y main.c main.h main.obj prog sub/util.c sub/util.obj | awk '{ print $6, $7 }'
mk392 -r -t --graph sub/util.obj -W sub/util.c
=== stdout
digraph mk392 {
	node [shape=box];
	"prog" [label="prog", style=filled, fillcolor="#f4a0a0"];
	"main.obj" [label="main.obj", style=filled, fillcolor="#f4a0a0"];
	"main.h" [label="main.h", shape=ellipse];
	"main.c" [label="main.c", shape=ellipse];
	"sub/util.obj" [label="sub/util.obj"];
	"sub/util.c" [label="sub/util.c", shape=ellipse];
	"stamp" [label="stamp", style=dashed];
	"prog" -> "main.obj";
	"prog" -> "sub/util.obj";
	"prog" -> "stamp";
	"main.obj" -> "main.h";
	"main.obj" -> "main.c" [style=dashed, label=".c.obj"];
	"sub/util.obj" -> "sub/util.c" [style=dashed, label=".c.obj"];
}
status 0
./main.c
./main.h
./main.obj
./makefile
./prog
./sub/util.c
./sub/util.obj
2000 main.c
2002 main.h
2001 main.obj
2001 prog
2000 sub/util.c
2001 sub/util.obj
digraph mk392 {
	node [shape=box];
	"sub/util.obj" [label="sub/util.obj"];
	"sub/util.c" [label="sub/util.c", style=filled, fillcolor="#a0c4f4"];
	"sub/util.obj" -> "sub/util.c" [style=dashed, label=".c.obj"];
}
