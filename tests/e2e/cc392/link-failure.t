A failing link ends the run with status 1 before the locator; the
linker's temporary output and the object of the single source are
removed.
=== file main.c
int main(void){return 0;}
=== env
SIM392_STATUS=l392/LNK=4
=== run
cc392 -ihex main.c
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
ls
=== stdout
status 1
c392 main.c
a392 @WORK@/tmp/@T1@
l392 LNK
home
main.c
phases.log
tmp
