-D shows the makefiles only; -DD also shows the default rules file.
=== file mk392.mk
DEFAULTS = yes
=== file makefile
all:
	@echo $(DEFAULTS)
=== run
mk392 -D
echo --
mk392 -DD
=== stdout
>>>>>>>>>>>>>> Reading makefile
all:
	@echo $(DEFAULTS)
>>>>>>>>>>>>>> End of  makefile
yes
--
>>>>>>>>>>>>>> Reading mk392.mk
DEFAULTS = yes
>>>>>>>>>>>>>> End of  mk392.mk
>>>>>>>>>>>>>> Reading makefile
all:
	@echo $(DEFAULTS)
>>>>>>>>>>>>>> End of  makefile
yes
