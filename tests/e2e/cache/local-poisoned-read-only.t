A local cache checks each entry against its hash when it reads it: a
damaged content is refused with a warning and removed, the target's
commands run, and their result is stored again. With
MK392_CACHE_WRITE=no the directory is only read: its entries serve, a
miss is made and not stored, and no entry's time changes.
=== file makefile
.KEEPSTATE :
all: one.out two.out
one.out: one.txt
	cp one.txt one.out
two.out: two.txt
	cp two.txt two.out
=== file one.txt
one
=== file two.txt
two
=== env
MK392_CACHE=@WORK@/cache
=== run
show() { sed 's/[0-9a-f]\{64\}/HASH/g'; }
mk392 -r one.out
hash=$(sha256sum one.out | cut -c1-64)
chmod u+w "cache/cas/$(echo $hash | cut -c1-2)/$hash"
echo "damaged" >"cache/cas/$(echo $hash | cut -c1-2)/$hash"
rm one.out .mk392.state
mk392 -r -d --cache-stats one.out 2>&1 | grep -v older | show
cat one.out
rm one.out .mk392.state
echo "-- read only"
find cache -type f -newer one.txt | wc -l
touch -t 200001010000 $(find cache -type f)
MK392_CACHE_WRITE=no mk392 -r -d --cache-stats 2>&1 | grep -v older | show
find cache -type f -newer one.txt | wc -l
find cache/ac -type f | wc -l
=== stdout
cp one.txt one.out
result cache: @WORK@/cache/cas/2c/HASH does not match its hash; not used (warning)
cp one.txt one.out
result cache @WORK@/cache: 0 hits, 1 misses, 1 stored, 0 not cached, 1 refused; 0 bytes restored, 4 bytes stored
one
-- read only
5
one.out: from the cache
cp two.txt two.out
result cache @WORK@/cache: 1 hits, 1 misses, 0 stored, 0 not cached, 0 refused; 4 bytes restored, 0 bytes stored
0
2
