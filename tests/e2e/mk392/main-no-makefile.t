Without -f, a file named makefile and goals there is nothing to make.
With goals, the run goes on without a makefile.
=== run
mk392 -r; echo "status $?"
touch there
mk392 -r there; echo "status $?"
=== stdout
status 1
status 0
=== stderr
mk392: No makefile, don't know what to make.
