An argument file that cannot be read, named on the command line, inside
another argument file, or a directory: cc392 ends with 2 before any phase
runs and makes no temporary file.
=== file main.c
int main(void){return 0;}
=== file outer.txt
-c
-f
missing.txt
=== run
mkdir adir
cc392 -f missing.txt main.c
echo "status $?"
cc392 main.c -f outer.txt
echo "status $?"
cc392 -f adir main.c
echo "status $?"
test -f phases.log || echo "no phase ran"
ls *.obj 2>/dev/null || echo "no object"
=== stdout
status 2
status 2
status 2
no phase ran
no object
=== stderr
cc392: cannot open "missing.txt"
cc392: cannot open "missing.txt"
cc392: file read error
