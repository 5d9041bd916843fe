What the result cache never takes, and what -n, -q and -t do with it.
A target whose commands run a nested make, one whose commands report
writing a file outside the directory and a target that leaves no file of
its own are never stored (-d names the first two); a plain target is, and
so is the target of the nested run, which keeps the same state. With its outputs and the state gone,
-n shows "plain.out: from the cache" in place of the commands the cache
would spare and the commands of the rest; -q answers 1, as a run that
makes plain.out from the cache would; neither changes the cache nor the
tree, nor does -t, which touches as always. A real run then takes
plain.out from the cache.
=== file makefile
.KEEPSTATE :
all: nested.out outside.out plain.out phony
nested.out:
	$(MAKE) -r -f sub.mk
outside.out: x.txt
	cp x.txt outside.out
	echo ".OUTPUT: ../elsewhere.txt" >>$(MK392_DEPFILE)
plain.out: x.txt
	cp x.txt plain.out
phony:
	echo phony
=== file sub.mk
nested.out:
	cp x.txt nested.out
=== file x.txt
x
=== env
MK392_CACHE=@WORK@/cache
=== run
mk392 -r -d --cache-stats | grep -v older
find cache -type f | sort | sed 's|/[0-9a-f]*/[0-9a-f]*$|/ENTRY|' | uniq -c
rm -f *.out .mk392.state
echo "-- -n"
mk392 -n -r --cache-stats
echo "-- -q"
mk392 -q -r --cache-stats; echo "status $?"
echo "-- -t"
mk392 -t -r --cache-stats
rm -f *.out phony
ls
find cache -type f | sort | sed 's|/[0-9a-f]*/[0-9a-f]*$|/ENTRY|' | uniq -c
echo "-- run"
mk392 -r -d --cache-stats | grep -v older
=== stdout
nested.out: not cached (a nested make)
mk392 -r -f sub.mk
cp x.txt nested.out
cp x.txt outside.out
echo ".OUTPUT: ../elsewhere.txt" >>@WORK@/tmp/@T1@
outside.out: not cached (../elsewhere.txt is outside the directory)
cp x.txt plain.out
echo phony
phony
result cache @WORK@/cache: 0 hits, 4 misses, 2 stored, 2 not cached, 0 refused; 0 bytes restored, 4 bytes stored
      4 cache/ac/ENTRY
      1 cache/cas/ENTRY
      1 cache/lock
      1 cache/size
-- -n
mk392 -r -f sub.mk
nested.out: from the cache
cp x.txt outside.out
echo ".OUTPUT: ../elsewhere.txt" >>/dev/null
plain.out: from the cache
echo phony
result cache @WORK@/cache: 2 hits, 2 misses, 0 stored, 1 not cached, 0 refused; 0 bytes restored, 0 bytes stored
-- -q
result cache @WORK@/cache: 0 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
status 1
-- -t
touch nested.out
touch outside.out
touch plain.out
touch phony
result cache @WORK@/cache: 0 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
cache
home
makefile
sub.mk
tmp
x.txt
      4 cache/ac/ENTRY
      1 cache/cas/ENTRY
      1 cache/lock
      1 cache/size
-- run
nested.out: not cached (a nested make)
mk392 -r -f sub.mk
cp x.txt outside.out
echo ".OUTPUT: ../elsewhere.txt" >>@WORK@/tmp/@T2@
outside.out: not cached (../elsewhere.txt is outside the directory)
plain.out: from the cache
echo phony
phony
result cache @WORK@/cache: 2 hits, 2 misses, 0 stored, 2 not cached, 0 refused; 4 bytes restored, 0 bytes stored
