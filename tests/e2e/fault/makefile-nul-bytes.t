NUL bytes in a makefile: a NUL ends the text of its line (the rest of
that physical line is dropped) in a comment, a definition and a command;
the lines after it are read as usual. A rule line cut before its colon is
the error it then is.
=== run
printf 'X = one\000two\n# note\000 all: bad\nall:\n\t@echo $(X)\000 rest\n\t@echo after\n' > makefile
mk392 -r
echo "status $?"
printf 'all:\n\t@echo ok\nbroken\000: x\n' > makefile
mk392 -r
echo "status $?"
=== stdout
one
after
status 0
status 255
=== stderr
mk392: makefile, line 3: Unexpected end of line seen
