Argument file errors end the run with status 2 before any phase: a file
that cannot be opened; an eleventh nested file while ten are open; an
empty line (an empty argument, an unrecognized control); a line with a
leading blank (not an option); a file that opens but cannot be read (a
directory), found when it is closed. Ten nested files work.
=== file f1
-f
f2
=== file f2
-f
f3
=== file f3
-f
f4
=== file f4
-f
f5
=== file f5
-f
f6
=== file f6
-f
f7
=== file f7
-f
f8
=== file f8
-f
f9
=== file f9
-f
f10
=== file f10
-f
f11
=== file f11
-c
=== file empty

=== file blank
 -c
=== run
cc392 -f missing
echo "status $?"
cc392 -f f1
echo "status $?"
cc392 -f f2
echo "status $?"
cc392 -f empty
echo "status $?"
cc392 -f blank
echo "status $?"
cc392 -f .
echo "status $?"
=== stdout
status 2
status 2
status 0
status 2
status 2
status 2
=== stderr
cc392: cannot open "missing"
cc392: argument file stack overflow ("f11")
cc392: unrecognized control: ""
cc392: unrecognized control: " -c"
cc392: file read error
