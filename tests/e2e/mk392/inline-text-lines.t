Inline text lines lose their leading blanks, prefixes and comments, their
macro references are expanded and quoted stretches lose their quotes.
=== file makefile
V = val
all:
	cat <<EOF
	   @-+indented $(V) # comment
	"a  b" 'c' x\"y
	EOF
=== run
mk392
=== stdout
cat @WORK@/tmp/@T1@
indented val
a  b c x"y
