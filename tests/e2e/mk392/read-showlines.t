-D prints every command line, macro definition and rule line of the
makefiles as read (comment included), framed by a Reading and an End line;
directives, comments, blank lines and skipped lines are not printed.
=== file makefile
# comment
X = 1 # note
ifdef X
all:
	@echo $(X)
endif
ifdef NOPE
skipped:
endif
=== run
mk392 -r -D
=== stdout
>>>>>>>>>>>>>> Reading makefile
X = 1 # note
all:
	@echo $(X)
>>>>>>>>>>>>>> End of  makefile
1
