A nested make command may read its makefile from an inline file; the file
is removed when the nested run returns and its lines never run as commands.
=== file makefile
all:
	mk392 -f <<EOF
	inl : ; @echo from the inline makefile $(V)
	EOF
	@echo outer again
=== run
mk392 V=1
=== stdout
mk392 -f @WORK@/tmp/@T1@
from the inline makefile 1
outer again
