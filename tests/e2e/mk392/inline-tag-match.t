A line ends the inline text when it begins with the tag (compared over
the tag's length, case-sensitively); the rest of that line is ignored.
=== file makefile
all:
	cat <<EOF
	eof
	EOFX ignored
	@echo runs
=== run
mk392
=== stdout
cat @WORK@/tmp/@T1@
eof
runs
