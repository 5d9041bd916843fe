"-V" and "-?" together: the version header on standard error (even with
COPYRIGHT=VORTANE), the usage text on standard output, status 1. "-V"
from CC392OPT is not seen by the start-up and is an unrecognized option.
=== env
CC392OPT=-V
=== run
cc392 -? -V | head -n 1
cc392 x.c
echo "status $?"
=== stdout
Usage: cc392 [options] files
status 2
=== stderr
70392 steering program v1.0 r1        
cc392: unrecognized option: "-V"
