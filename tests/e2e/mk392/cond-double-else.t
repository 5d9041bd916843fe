A second else at the same level changes nothing: with the condition false
the lines after both else keywords are read, with it true neither.
=== file makefile
ifdef A
X = if
else
X += else1
else
X += else2
endif
all:
	@echo [$(X)]
=== run
mk392 -r
mk392 -r A=1
=== stdout
[else1 else2]
[if]
