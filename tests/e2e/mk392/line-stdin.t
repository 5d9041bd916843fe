A makefile read from standard input is named "standard input" in messages.
=== run
printf 'A = 1\n$(bad\n' | mk392 -r -f -
echo "status $?"
=== stdout
status 1
=== stderr
mk392: standard input, line 2: Improper macro.

