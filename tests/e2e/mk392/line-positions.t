A message raised while a makefile line is read names the file as given and
the line; on a continued line it is the last physical line. Once the
makefiles are read, messages carry no position.
=== file rules.mk
A = 1



B = 2

C = \
  $(x
=== file late.mk
all:
	@echo $(y
=== run
mk392 -r -f rules.mk; echo "status $?"
mk392 -r -f late.mk; echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: rules.mk, line 8: Improper macro.

mk392: Improper macro.
echo 
