A run that starts no phase writes no temporary file, so it does not need
the temporary directory: only options (nothing to do) end with status 0,
and "-v0" shows every command (with temporary names in the missing
directory) and ends with status 0.
=== file main.c
int main(void){return 0;}
=== env
TMPDIR=@WORK@/none
=== run
cc392 -c -Ml
echo "status $?"
cc392 -v0 -ihex main.c
echo "status $?"
test -e none || echo "no directory made"
=== stdout
status 0
+ c392 main.c -o @WORK@/none/@T1@ -e
+ a392 @WORK@/none/@T1@ TO main.obj NOPR
+ l392 LNK TO @WORK@/none/@T1@ main.obj np/c392s.lib np/f392s.lib
+ l392 LOC TO @WORK@/none/@T2@ @WORK@/none/@T1@ PR(a)
+ ihex392 @WORK@/none/@T2@ a.hex
status 0
no directory made
