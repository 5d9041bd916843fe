Goals are made in command-line order; with goals the first rule is not
made unless named. Without goals the first rule whose name does not begin
with '.' is the default goal.
=== file makefile
.first:
	@echo dot
first:
	@echo first
second:
	@echo second
third:
	@echo third
=== run
mk392 -r third second
echo --
mk392 -r
=== stdout
third
second
--
first
