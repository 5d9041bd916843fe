Unrecognized options and controls and a missing argument end the run
with status 2 before anything is translated, even when sources come
first. Controls are shown upper-cased in their leading letters.
=== file a.c
int a;
=== run
for args in "a.c -D" "a.c -P1" "a.c nopr(x)" "a.c printx" "a.c foo" "a.c -o" "-Wa"; do
  cc392 $args
  echo "status $?"
done
test -f phases.log || echo "no phase ran"
=== stdout
status 2
status 2
status 2
status 2
status 2
status 2
status 2
no phase ran
=== stderr
cc392: unrecognized option: "-D"
cc392: unrecognized option: "-P1"
cc392: unrecognized control: "NOPR(x)"
cc392: unrecognized control: "PRINTX"
cc392: unrecognized control: "FOO"
cc392: missing argument at option "-o"
cc392: missing argument at option "-Wa"
