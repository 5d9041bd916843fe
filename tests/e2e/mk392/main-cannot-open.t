A -f file that cannot be opened is fatal.
=== run
mk392 -r -f nosuch; echo "status $?"
=== stdout
status 1
=== stderr
mk392: cannot open nosuch
