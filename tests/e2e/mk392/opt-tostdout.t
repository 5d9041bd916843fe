-w sends warnings and errors to standard output.
=== run
mk392 -w -f nosuch.mk; echo "status $?"
mk392 -f nosuch.mk; echo "status $?"
=== stdout
mk392: cannot open nosuch.mk
status 1
status 1
=== stderr
mk392: cannot open nosuch.mk
