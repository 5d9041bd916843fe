A read-only cache. Without MK392_CACHE_WRITE a remote cache only reads: a
target it holds comes from it, one it does not hold is made and not
stored. A server that refuses PUT (here nginx allows GET alone) to a run
that asks to write gives one warning at the first store; the run goes on
reading from it, stores nothing more and succeeds. (Results are stored
on a thread of their own: the warning comes when mk392 next looks, so it
is shown apart.)
=== needs nginx
=== file makefile
.KEEPSTATE :
all: a.out b.out c.out
a.out: a.txt
	cp a.txt a.out
b.out: b.txt
	cp b.txt b.out
c.out: c.txt
	cp c.txt c.out
=== file a.txt
a
=== file b.txt
b
=== file c.txt
c
=== run
show() { sed 's/127\.0\.0\.1:[0-9]*/SERVER/; s/[0-9a-f]\{64\}/HASH/'; }
MK392_CACHE=$(cacheserver start "$PWD/srv") || exit 1
export MK392_CACHE
MK392_CACHE_WRITE=yes mk392 -r a.out
ls srv/files/ac | wc -l
rm -f *.out .mk392.state
echo "-- reads only"
mk392 -r -d --cache-stats 2>&1 | grep -v older | show
ls srv/files/ac | wc -l
cacheserver stop srv
echo "-- a server that takes no PUT"
MK392_CACHE=$(cacheserver start "$PWD/srv" 'location / { limit_except GET { deny all; } }') || exit 1
rm -f *.out .mk392.state
MK392_CACHE_WRITE=yes mk392 -r -d --cache-stats >out 2>err
echo "status $?"
grep -v older out | show
show <err
ls srv/files/ac | wc -l
cacheserver stop srv
=== stdout
cp a.txt a.out
2
-- reads only
a.out: from the cache
cp b.txt b.out
cp c.txt c.out
result cache http://SERVER: 1 hits, 2 misses, 0 stored, 0 not cached, 0 refused; 2 bytes restored, 0 bytes stored
2
-- a server that takes no PUT
status 0
a.out: from the cache
cp b.txt b.out
cp c.txt c.out
result cache http://SERVER: 1 hits, 2 misses, 0 stored, 0 not cached, 0 refused; 2 bytes restored, 0 bytes stored
result cache: http://SERVER: HTTP status 403 for PUT cas/HASH; nothing more is stored (warning)
2
