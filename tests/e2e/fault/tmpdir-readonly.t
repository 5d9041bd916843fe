A TMPDIR the user may not write into: cc392 names the argument file it
could not create and ends with 2 before any phase runs; mk392 names the
inline file and runs nothing. (A superuser may write anywhere, so then
the directory is stood in for by a plain file, which fails the same way.)
=== file makefile
all:
	cat <<END > out.txt
	text
	END
=== file main.c
int main(void){return 0;}
=== run
if [ "$(id -u)" = 0 ]; then echo file > ro; else mkdir ro; chmod 555 ro; fi
TMPDIR=$PWD/ro cc392 -c main.c
echo "status $?"
TMPDIR=$PWD/ro mk392 -r
echo "status $?"
test -f phases.log || echo "no phase ran"
test -f out.txt || echo "no output"
chmod 755 ro 2>/dev/null
rm -rf ro
=== stdout
status 2
status 1
no phase ran
no output
=== stderr re
cc392: cannot create "@WORK@/ro/@T[0-9]@"
mk392: cannot open @WORK@/ro/@T[0-9]@
