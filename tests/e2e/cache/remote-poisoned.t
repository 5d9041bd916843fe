A content on the server whose bytes do not have the SHA-256 it is named by
(a poisoned object) is refused with a warning, never put in place: the
target's commands run and make it as they would. The other target still
comes from the cache.
=== needs nginx
=== file makefile
.KEEPSTATE :
all: one.out two.out
one.out: one.txt
	cp one.txt one.out
two.out: two.txt
	cp two.txt two.out
=== file one.txt
the real one
=== file two.txt
the real two
=== run
MK392_CACHE=$(cacheserver start "$PWD/srv") || exit 1
export MK392_CACHE MK392_CACHE_WRITE=yes
show() { sed 's/127\.0\.0\.1:[0-9]*/SERVER/; s/[0-9a-f]\{64\}/HASH/'; }
mk392 -r --cache-stats 2>&1 | show
hash=$(sha256sum one.out | cut -c1-64)
echo "evil bytes" >"srv/files/cas/$hash"
rm one.out two.out .mk392.state
mk392 -r -d --cache-stats 2>&1 | grep -v older | show
cat one.out two.out
cacheserver stop srv
=== stdout
cp one.txt one.out
cp two.txt two.out
result cache http://SERVER: 0 hits, 2 misses, 2 stored, 0 not cached, 0 refused; 0 bytes restored, 26 bytes stored
result cache: http://SERVER/cas/HASH does not match its hash; not used (warning)
cp one.txt one.out
two.out: from the cache
result cache http://SERVER: 1 hits, 1 misses, 1 stored, 0 not cached, 1 refused; 13 bytes restored, 13 bytes stored
the real one
the real two
