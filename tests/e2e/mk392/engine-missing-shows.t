-d on a missing target shows its time as 0x80000000.
=== file makefile
prog: a
	@echo link
=== run
touch -t 200001010000 a
mk392 -r -d
=== stdout
prog (0x80000000) older than a (0x386d4380.000000000)
link
