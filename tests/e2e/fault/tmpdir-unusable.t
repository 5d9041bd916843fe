A TMPDIR that is not a directory or is missing: each program names the
temporary file it could not make, ends with its error status and leaves
nothing half done: no phase runs, no command runs, no object appears,
and no directory is made.
=== file makefile
all: main.obj listing.txt
main.obj: main.c
	cc392 -c main.c
listing.txt:
	cat <<END > listing.txt
	text
	END
=== file main.c
int main(void){return 0;}
=== file notadir
a file
=== run
TMPDIR=$PWD/notadir cc392 -c main.c
echo "status $?"
TMPDIR=$PWD/notadir mk392 -r listing.txt
echo "status $?"
TMPDIR=$PWD/missing mk392 -r
echo "status $?"
TMPDIR=$PWD/missing mk392 -r -f - < makefile
echo "status $?"
ls
=== stdout re
status 2
status 1
cc392 -c main\.c
status 1
status 1
home
main\.c
makefile
notadir
tmp
=== stderr re
cc392: cannot create "@WORK@/notadir/@T[0-9]@"
mk392: cannot open @WORK@/notadir/@T[0-9]@
cc392: cannot create "@WORK@/missing/@T[0-9]@"
mk392: \*\*\* Error code 2\.
mk392: cannot open standard input\.
