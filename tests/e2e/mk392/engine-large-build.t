A build of 3,000 objects, large enough that mk392 asks for the file times
ahead of the walk on several threads: the answers, the -d and -dd lines
and the order of everything printed are those of a walk that asks for one
file at a time, under -q, -n, -t and in a run whose command changes a
file (after which the times are asked for again). One object is made from
the second suffix, whose source is found in a later round.
=== run
{
  printf '.SUFFIXES: .c .asm .obj\n.c.obj:\n\t@echo cc $<\n\t@touch $@\n.asm.obj:\n\t@echo asm $<\n\t@touch $@\nprog:'
  i=0; while [ $i -lt 3000 ]; do printf ' src/f%d.obj' $i; i=$((i+1)); done
  printf '\n\t@echo link\n\t@touch prog\n'
} > makefile
mkdir src
i=0; while [ $i -lt 2999 ]; do echo src/f$i.c; i=$((i+1)); done > sources
sed 's/c$/obj/' sources > objects
echo src/f2999.obj >> objects
xargs touch -d @946684800 < sources
touch -d @946684800 src/f2999.asm
xargs touch -d @978307200 < objects
touch -d @1009843200 prog
touch -d @1041379200 src/f1500.c
mk392 -r -q; echo "status $?"
mk392 -r -n; echo "status $?"
mk392 -r -n -d > d.out; echo "status $?"
grep -c '^prog (0x3c30fc00\.000000000) older than src/f[0-9]*\.obj (0x' d.out
grep -v '^prog' d.out
mk392 -r -n -dd > dd.out; echo "status $?"
grep -c ' newer than ' dd.out
grep -c ' older than ' dd.out
grep -v '^prog' dd.out | grep -v 'obj (0x3a4fc880\.000000000) newer than src/f[0-9]*\.c (0x386d4380\.000000000)$'
mk392 -r -t; echo "status $?"
touch -d @1041379300 prog src/f1500.obj
touch -d @1072915200 src/f10.c
mk392 -r -d | sed "/^prog/s/(0x[0-9a-f]*\.[0-9]*)$/(now)/"; echo "status $?"
mk392 -r; echo "status $?"
=== stdout
status 1
echo cc src/f1500.c
touch src/f1500.obj
echo link
touch prog
status 0
status 0
1
src/f1500.obj (0x3a4fc880.000000000) older than src/f1500.c (0x3e122f80.000000000)
echo cc src/f1500.c
touch src/f1500.obj
echo link
touch prog
status 0
5998
2
src/f1500.obj (0x3a4fc880.000000000) older than src/f1500.c (0x3e122f80.000000000)
echo cc src/f1500.c
touch src/f1500.obj
src/f2999.obj (0x3a4fc880.000000000) newer than src/f2999.asm (0x386d4380.000000000)
echo link
touch prog
touch src/f1500.obj
touch prog
status 0
src/f10.obj (0x3a4fc880.000000000) older than src/f10.c (0x3ff36300.000000000)
cc src/f10.c
prog (0x3e122fe4.000000000) older than src/f10.obj (now)
link
status 0
status 0
