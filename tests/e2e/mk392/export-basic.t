export puts a macro's expanded value into the environment of the commands
run afterwards; the name may come from a macro and words after it are
ignored.
=== file makefile
BASE = base
MKEXPORTED = $$(BASE)-value
NAME = MKEXPORTED
export $(NAME) ignored words
all:
	@printenv MKEXPORTED
=== run
mk392 -r
=== stdout
base-value
