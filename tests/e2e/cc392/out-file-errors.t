A ".out" file together with any other input, or two ".out" files, end
the run before any phase with status 2.
=== file a.out
x
=== run
cc392 -ihex x.obj a.out
echo "status $?"
cc392 a.out main.c
echo "status $?"
cc392 a.out b.out
echo "status $?"
test -f phases.log || echo "no phase ran"
=== stdout
status 2
status 2
status 2
no phase ran
=== stderr
cc392: I don't know what to do with "a.out"
cc392: I don't know what to do with "a.out"
cc392: multiple .out files
