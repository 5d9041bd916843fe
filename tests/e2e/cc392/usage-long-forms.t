"--help" writes the usage text on standard output and "--version" the
version header line, each with status 0 and without reading any other
argument or running a phase. "--version" writes the header on standard
output only, whatever COPYRIGHT says; "--help" shows the header on
standard error as "-?" does (here COPYRIGHT is unset). Together, the
header line comes first. With "-V" or "-?" those decide: status 1.
=== file main.c
int main(void){return 0;}
=== env
-COPYRIGHT
=== run
cc392 main.c --help
echo "status $?"
cc392 --version -o
echo "status $?"
cc392 --help --version | head -n 2
COPYRIGHT=VORTANE cc392 --version -? | head -n 1
test -f phases.log || echo "no phase ran"
=== stdout
Usage: cc392 [options] files
Options:
   -V        display version header
   -?        display this text
   -cs       don't assemble: stop at .src
   -c        don't link: stop at .obj
   -cl       don't locate: stop at .lno
   -cf       skip the linking phase; call the locator directly
   -nolib    don't link with the standard libraries
   -notrap   use a floating point library without trap handler
   -ihex     produce an Intel hex output file
   -ieee     produce an IEEE-695 output file
   -srec     produce an S-record output file
   -f <file> read arguments from file ("-" denotes standard input)
   -o <file> specify the output file
   -Wm<arg>  pass argument directly to the macro processor
   -Wa<arg>  pass argument directly to the assembler
   -Wc<arg>  pass argument directly to the compiler
   -Wl<arg>  pass argument directly to the linker
   -Wo<arg>  pass argument directly to the locator
   -Wf<arg>  pass argument directly to the object formatter
   -v        verbose option: show commands invoked
   -v0       same as -v, but commands are not started
Remaining options are passed to the appropriate compiler phase.
status 0
70392 steering program v1.0 r1        
status 0
70392 steering program v1.0 r1        
Usage: cc392 [options] files
Usage: cc392 [options] files
no phase ran
=== stderr
70392 steering program v1.0 r1        
