-d shows the comparisons that make a target out of date; -dd shows all
of them (equal times say "newer").
=== file makefile
prog: a b
	@echo link
=== run
touch -t 200001010000 a
touch -t 200101010000 prog
touch -t 200201010000 b
mk392 -r -d
echo --
mk392 -r -dd -n
echo --
touch -t 200101010000 b
mk392 -r -dd
=== stdout
prog (0x3a4fc880.000000000) older than b (0x3c30fc00.000000000)
link
--
prog (0x3a4fc880.000000000) newer than a (0x386d4380.000000000)
prog (0x3a4fc880.000000000) older than b (0x3c30fc00.000000000)
echo link
--
prog (0x3a4fc880.000000000) newer than a (0x386d4380.000000000)
prog (0x3a4fc880.000000000) newer than b (0x3a4fc880.000000000)
