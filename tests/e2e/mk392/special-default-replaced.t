For names beginning with '.', a later rule line with commands replaces the
commands of an earlier one instead of being "Too many rules".
=== file makefile
.DEFAULT:
	@echo first default $@
.DEFAULT:
	@echo second default $@
all: missing
	@echo all
=== run
mk392 -r
=== stdout
second default missing
all
