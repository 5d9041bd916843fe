include reads another makefile in place; its macros and rules join the
including file's, and it does not end the rule pending in the including
file. The path may come from a macro.
=== file makefile
DIR = sub
all: lib
include $(DIR)/rules.mk
	@echo all after $(LIBNAME)
=== file sub/rules.mk
LIBNAME = libx
lib:
	@echo making $(LIBNAME)
=== run
mk392 -r
=== stdout
making libx
all after libx
