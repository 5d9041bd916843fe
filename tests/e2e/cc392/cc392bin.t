CC392BIN names the directory of the phase programs: a separator is added
unless the value ends in one ("\", "/" or ":"); leading and trailing
blanks and tabs are dropped; blanks only count as unset (the search
path decides).
=== file main.c
int main(void){return 0;}
=== env
SIMDIR=@SIMBIN@
=== run
CC392BIN=$SIMDIR cc392 -v -c main.c > out1
echo "status $?"
CC392BIN=" $SIMDIR/	" cc392 -v -c main.c > out2
echo "status $?"
sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/' out1 out2
CC392BIN="   " cc392 -v0 -c main.c | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
CC392BIN='x:' cc392 -v0 -E main.c
CC392BIN='x\' cc392 -v0 -E main.c
cut -d' ' -f1 phases.log
=== stdout
status 0
status 0
+ @SIMBIN@/c392 main.c -o @WORK@/tmp/TMP -e
+ @SIMBIN@/a392 @WORK@/tmp/TMP TO main.obj NOPR
+ @SIMBIN@/c392 main.c -o @WORK@/tmp/TMP -e
+ @SIMBIN@/a392 @WORK@/tmp/TMP TO main.obj NOPR
+ c392 main.c -o @WORK@/tmp/TMP -e
+ a392 @WORK@/tmp/TMP TO main.obj NOPR
+ x:c392 main.c -e -E
+ x\c392 main.c -e -E
c392
a392
c392
a392
