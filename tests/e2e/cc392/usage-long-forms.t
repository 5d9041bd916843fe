"--help" writes the usage text of "-?" on standard output and
"--version" the version header line, each with status 0 and without
reading any other argument or running a phase. "--version" writes the
header on standard output only, whatever COPYRIGHT says; "--help" shows
the header on standard error as "-?" does (here COPYRIGHT is unset).
Together, the header line comes first. With "-V" or "-?" those decide:
status 1.
=== file main.c
int main(void){return 0;}
=== env
-COPYRIGHT
=== run
COPYRIGHT=VORTANE cc392 -? >usage.txt
cc392 main.c --help >help.txt
echo "status $?"
cmp usage.txt help.txt && echo "the usage text of -?"
cc392 --version -o
echo "status $?"
cc392 --help --version | head -n 2
COPYRIGHT=VORTANE cc392 --version -? | head -n 1
test -f phases.log || echo "no phase ran"
=== stdout
status 0
the usage text of -?
70392 steering program v1.0 r1        
status 0
70392 steering program v1.0 r1        
Usage: cc392 [options] files
Usage: cc392 [options] files
no phase ran
=== stderr
70392 steering program v1.0 r1        
