"-?" writes the 24 lines of the usage text on standard output and ends
with status 1; no argument is read and no phase runs. With "-V" as well
(COPYRIGHT unset) the header comes first on standard error.
=== file main.c
int main(void){return 0;}
=== run
cc392 main.c -?
echo "status $?"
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
status 1
no phase ran
