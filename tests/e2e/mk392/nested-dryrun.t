Under -n a nested run is still entered, so it shows its own commands;
nothing runs in either run.
=== file makefile
all:
	mk392 -f sub.mk
	touch outer
=== file sub.mk
sub:
	touch inner
	@echo quiet
=== run
mk392 -n
ls -I home -I tmp
=== stdout
mk392 -f sub.mk
touch inner
echo quiet
touch outer
makefile
sub.mk
