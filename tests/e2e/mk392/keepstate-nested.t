A nested run keeps the state of the directory it runs in: with -G in a
state file of its own there, without -G in the same state as the run it
is nested in (both runs' targets are kept, neither save loses the other's).
=== file makefile
.KEEPSTATE :
all : top inner same
top :
	@echo x > $@; echo made $@
inner :
	mk392 -r -G sub
same :
	mk392 -r -f same.mk
=== file sub/makefile
.KEEPSTATE :
deep :
	@echo x > $@; echo made $@
=== file same.mk
.KEEPSTATE :
twin :
	@echo x > $@; echo made $@
=== run
mk392 -r; echo "status $?"
ls sub/.mk392.state .mk392.state
mk392 -r; echo "again $?"
=== stdout
made top
mk392 -r -G sub
made deep
mk392 -r -f same.mk
made twin
status 0
.mk392.state
sub/.mk392.state
mk392 -r -G sub
mk392 -r -f same.mk
again 0
