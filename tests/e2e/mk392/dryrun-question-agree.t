-n shows exactly the commands a run then runs, and -q ends with 1 exactly
when it does: on trees that are up to date through a suffix rule, through
an explicit rule over sources, with one stale source, and through
.DEFAULT. After the run, -n shows nothing and -q ends with 0 (.DEFAULT
runs again each time, as in a run).
=== file suffix/makefile
.SUFFIXES: .c .obj
.c.obj:
	touch $@
prog : a.obj b.obj
	touch prog
=== file explicit/makefile
prog : a.c b.c
	touch prog
=== file stale/makefile
.SUFFIXES: .c .obj
.c.obj:
	touch $@
prog : a.obj b.obj
	touch prog
=== file default/makefile
.DEFAULT:
	echo default $@
prog : gen.h
	echo link
=== run
cd suffix && touch -t 200001010000 a.c b.c && touch -t 200101010000 a.obj b.obj && touch -t 200201010000 prog && cd ..
cd explicit && touch -t 200001010000 a.c b.c && touch -t 200101010000 prog && cd ..
cd stale && touch -t 200001010000 a.c && touch -t 200301010000 b.c && touch -t 200101010000 a.obj b.obj && touch -t 200201010000 prog && cd ..
cd default && touch -t 200101010000 prog && cd ..
for d in suffix explicit stale default; do
  cd $d
  echo "== $d"
  mk392 -r -n; echo "-n $?"
  mk392 -r -q; echo "-q $?"
  mk392 -r; echo "run $?"
  mk392 -r -n; mk392 -r -q; echo "then -q $?"
  cd ..
done
=== stdout
== suffix
-n 0
-q 0
run 0
then -q 0
== explicit
-n 0
-q 0
run 0
then -q 0
== stale
touch b.obj
touch prog
-n 0
-q 1
touch b.obj
touch prog
run 0
then -q 0
== default
echo default gen.h
echo link
-n 0
-q 1
echo default gen.h
default gen.h
echo link
link
run 0
echo default gen.h
echo link
then -q 1
