Without "-o" the formatters write "a.hex", "a.abs" or "a.sre"; the last
format option wins. "-gs" hands "-gs" to the compiler and "-c1" to the
IEEE-695 formatter, after its "-Wf" words; the other formatters' lists
have the "-Wf" words only.
=== file main.c
int main(void){return 0;}
=== run
cc392 -srec -ihex main.c && ls a.*
rm -f a.hex
cc392 -ieee -gs -Wf-z main.c && ls a.*
rm -f a.abs
cc392 -srec -Wf-z main.c && ls a.*
grep -o 'ieee392.*' phases.log | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
grep -o 'srec392.*' phases.log | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
grep -c 'c392 .*-gs' phases.log
=== stdout
a.hex
a.abs
a.sre
ieee392 @WORK@/tmp/TMP a.abs -z -c1
srec392 @WORK@/tmp/TMP a.sre -z
1
