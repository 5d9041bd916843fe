A bare ".PRECIOUS:" keeps the precious list (unlike other special names, an
empty line does not clear it), so the half-made target is not removed.
=== file makefile
.PRECIOUS: keep.out
.PRECIOUS:
keep.out:
	touch keep.out
	false
=== run
mk392 -r; echo "status $?"
ls keep.out
=== stdout
touch keep.out
false
status 1
keep.out
=== stderr
mk392: *** Error code 1.
