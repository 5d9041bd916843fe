"-f -" reads arguments from standard input up to its end, then goes on
with the command line.
=== file a.src
	nop
=== run
printf -- '-Wa-one\n-c\n' | cc392 -v0 -f - -Wa-two a.src
=== stdout
+ a392 a.src TO a.obj NOPR -one -two
