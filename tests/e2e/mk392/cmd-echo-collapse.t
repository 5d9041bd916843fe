Runs of blanks and tabs between the words of a command collapse to one
blank in the shown and in the executed line, while a quoted stretch keeps
its inner blanks and its quotes. A program started directly gets each
quoted stretch as one argument without the quote characters, as the
command interpreter would hand it over.
=== file makefile
all:
	echo   "a   b"  	c
=== run
mk392
=== stdout
echo "a   b" c
a   b c
