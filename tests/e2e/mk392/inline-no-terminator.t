Without a terminating line every following command line of the rule is
inline text; none of them runs.
=== file makefile
all:
	cat <<EOF
	one
	echo two
=== run
mk392
=== stdout
cat @WORK@/tmp/@T1@
one
echo two
