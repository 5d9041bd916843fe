Two inline files in one command take two blocks of lines, each up to its
own tag; both are removed afterwards.
=== file makefile
all:
	cat <<A <<B
	first
	A
	second
	B
	@echo end
=== run
mk392
=== stdout
cat @WORK@/tmp/@T1@ @WORK@/tmp/@T2@
first
second
end
