.DEFAULT applies to every target that no rule or suffix rule makes,
whether its file exists or not; < is empty, * is the stem.
=== file makefile
all: gone.x there.x
	@echo all
.DEFAULT:
	@echo default $@ [$*] [$<]
=== run
touch there.x
mk392 -r
=== stdout
default gone.x [gone] []
default there.x [there] []
all
