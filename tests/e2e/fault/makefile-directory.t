A makefile that is a directory cannot be read: whether it is the default
"makefile" or named with -f, the run ends with an error (status 1) that
names it, instead of going on as if the makefile were empty.
=== run
mkdir makefile sub.mk
mk392 -r
echo "status $?"
mk392 -r -f sub.mk all
echo "status $?"
=== stdout
status 1
status 1
=== stderr re
mk392: .*makefile.*
mk392: .*sub\.mk.*
