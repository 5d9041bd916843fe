"-c" stops at the objects: nothing is linked and the object stays. With
one source and "-o", the "-o" name is the object's name. Options reach
the compiler after "-e", in argument order. (The pause keeps the
temporary names of the two runs apart.)
=== file main.c
int main(void){return 0;}
=== run
cc392 -c -DX=1 main.c -Iinc -H hdr
echo "status $?"
sleep 0.1
cc392 -c -o out.obj main.c
echo "status $?"
cat phases.log
ls *.obj
=== stdout
status 0
status 0
c392 -f @WORK@/tmp/@T1@ {main.c -o @WORK@/tmp/@T2@ -e -DX=1 -Iinc -Hhdr}
a392 @@WORK@/tmp/@T1@ {@WORK@/tmp/@T2@ TO main.obj NOPR}
c392 -f @WORK@/tmp/@T3@ {main.c -o @WORK@/tmp/@T4@ -e}
a392 @@WORK@/tmp/@T3@ {@WORK@/tmp/@T4@ TO out.obj NOPR}
main.obj
out.obj
