No arguments, or only options: nothing runs, nothing is printed, status 0.
=== run
cc392
echo "status $?"
cc392 -c -v -Ml nopr
echo "status $?"
test -f phases.log || echo "no phase ran"
=== stdout
status 0
status 0
no phase ran
