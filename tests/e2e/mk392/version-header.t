With COPYRIGHT unset, -V prints the version header on standard error:
the title, " v", the version and " r" with the revision, padded with
blanks to exactly 38 characters, then a newline. The run then stops with
status 1 and nothing on standard output.
The blanks at the end of the expected line belong to it.
=== env
-COPYRIGHT
=== run
mk392 -V
=== stderr
70392 program builder v1.0 r1         
=== status
1
