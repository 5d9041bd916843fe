Hostile argument files: a line of a megabyte comes in pieces of 999
characters, so the first piece is the unknown control it is; a file that
names itself ends when ten files are open. Either way cc392 ends with 2,
runs no phase and leaves no temporary file.
=== file self.txt
-f
self.txt
=== file main.c
int main(void){return 0;}
=== run
awk 'BEGIN { s = "a"; for (i = 0; i < 20; i++) s = s s; print s; print "main.c" }' > big.txt
cc392 -c -f big.txt
echo "status $?"
cc392 -c main.c -f self.txt
echo "status $?"
test -f phases.log || echo "no phase ran"
=== stdout
status 2
status 2
no phase ran
=== stderr re
cc392: unrecognized control: "A{999}"
cc392: argument file stack overflow \("self\.txt"\)
