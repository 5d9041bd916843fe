A phase killed by an interrupt ends the driver with status 3; no
temporary file remains and the single source's object is removed.
=== file main.c
int main(void){return 0;}
=== env
SIM392_STATUS=l392/LOC=INT
=== run
cc392 main.c
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
ls
=== stdout
status 3
c392 main.c
a392 @WORK@/tmp/@T1@
l392 LNK
l392 LOC
home
main.c
phases.log
tmp
