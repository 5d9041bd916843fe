The default rules file is found in the current directory first, then
in HOME; its rules never become the default goal.
=== file makefile
all:
	@echo $(WHERE)
=== file mk392.mk
WHERE = current
cur:
	@echo never
=== file home/mk392.mk
WHERE = home
=== run
mk392; echo "status $?"
rm mk392.mk
mk392; echo "status $?"
=== stdout
current
status 0
home
status 0
