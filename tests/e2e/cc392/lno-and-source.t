A ".lno" argument and a C source together: the locator gets the ".lno"
argument before the link output of this run; "-o" without a format names
the locator's output, and no listing control is given.
=== file a.lno
lno
=== file main.c
int main(void){return 0;}
=== run
cc392 a.lno main.c -o prog.out
echo "status $?"
grep LOC phases.log
ls prog.out
=== stdout
status 0
l392 @@WORK@/tmp/@T1@ {LOC TO prog.out a.lno @WORK@/tmp/@T2@}
prog.out
