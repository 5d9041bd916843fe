A parallel build stores the result of each target whose job succeeded
(not of one that failed under -k), and a parallel build of a fresh clone
takes them all from the cache: the files are the same, no command runs.
=== file makefile
.KEEPSTATE :
all: a.out b.out c.out d.out bad.out
a.out b.out c.out d.out: src.txt
	cp src.txt $@
	echo $@ >>$@
bad.out:
	false
=== file src.txt
source
=== env
MK392_CACHE=@WORK@/cache
=== run
mk392 -r -j4 -k --cache-stats >out 2>&1; echo "status $?"
tail -1 out
cat a.out d.out
rm -f ./*.out .mk392.state
mk392 -r -j4 -k --cache-stats all 2>/dev/null | grep -v false
cat a.out d.out
=== stdout
status 1
result cache @WORK@/cache: 0 hits, 5 misses, 4 stored, 0 not cached, 0 refused; 0 bytes restored, 52 bytes stored
source
a.out
source
d.out
result cache @WORK@/cache: 4 hits, 1 misses, 0 stored, 0 not cached, 0 refused; 52 bytes restored, 0 bytes stored
source
a.out
source
d.out
