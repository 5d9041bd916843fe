A command that fails after it began writing its target: the half-made
target is removed, its inline file is gone from TMPDIR, and nothing else
is touched (the sources and an older, finished target stay as they were).
=== file makefile
all: done.out half.out
done.out: src.txt
	+cp src.txt done.out
half.out: src.txt
	+cp src.txt half.out; cat <<END >> half.out; exit 4
	inline text
	END
=== file src.txt
source
=== run
mk392 -r
echo "status $?"
ls
cat src.txt done.out
=== stdout re
cp src\.txt done\.out
cp src\.txt half\.out; cat @WORK@/tmp/@T1@ >> half\.out; exit 4
status 1
done\.out
home
makefile
src\.txt
tmp
source
source
=== stderr
mk392: *** Error code 4.
mk392: half.out removed.
