Text before "<<" in a word stays in front of the file name.
=== file makefile
all:
	echo -f<<END
	x
	END
=== run
mk392
=== stdout
echo -f@WORK@/tmp/@T1@
-f@WORK@/tmp/@T1@
