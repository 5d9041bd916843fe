A parallel build runs a nested make in a copy of mk392: the copy looks up
and stores the targets of the nested run itself (their results are not
lost when the copy ends), so a fresh clone takes them from the cache too;
the target whose command is the nested make is never cached.
=== file makefile
.KEEPSTATE :
all: nested.out a.out
nested.out:
	$(MAKE) -r -f sub.mk
a.out: x.txt
	cp x.txt a.out
=== file sub.mk
.KEEPSTATE :
nested.out: x.txt
	cp x.txt nested.out
=== file x.txt
x
=== env
MK392_CACHE=@WORK@/cache
=== run
mk392 -r -j4 >/dev/null; echo "first $?"
rm -f ./*.out .mk392.state
mk392 -r -j4 --cache-stats >out; echo "second $?"
grep -c "cp x.txt" out
tail -1 out
cat nested.out a.out
=== stdout
first 0
second 0
0
result cache @WORK@/cache: 1 hits, 0 misses, 0 stored, 1 not cached, 0 refused; 2 bytes restored, 0 bytes stored
x
x
