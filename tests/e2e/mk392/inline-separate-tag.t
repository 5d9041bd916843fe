The tag may be the word after "<<"; its place stays as an empty word, so
the shown line ends in a blank. The empty word adds no argument.
=== file makefile
all:
	cat << EOF
	hello
	EOF
=== run
mk392
=== stdout
cat @WORK@/tmp/@T1@ 
hello
