The server stops in the middle of a build (a command of the second
target stops it, once the first target's result is on the server): the next request fails, which is said in one warning, and the
build goes on without the cache: every later target is made by its
commands, no other warning comes, and the run succeeds. The next run,
with the server started again, takes what was stored before it stopped
(a.out) from the cache.
=== needs nginx
=== file makefile
.KEEPSTATE :
all: a.out b.out c.out d.out
a.out: a.txt
	cp a.txt a.out
b.out: b.txt
	cp b.txt b.out
	sh ./stop.sh
c.out: c.txt
	cp c.txt c.out
d.out: d.txt
	cp d.txt d.out
=== file stop.sh
# Results are stored on a thread of their own: what a.out made is on the
# server (its manifest and its result) before the server stops.
i=0
while [ "$(ls srv/files/ac 2>/dev/null | wc -l)" -lt 2 ] && [ $i -lt 200 ]; do
  sleep 0.05; i=$((i + 1))
done
cacheserver stop srv
=== file a.txt
a
=== file b.txt
b
=== file c.txt
c
=== file d.txt
d
=== env
MK392_CACHE_WRITE=yes
MK392_CACHE_TIMEOUT=5
=== run
# The server by its URL, and what libcurl says of the failure as one word.
show() { sed 's/127\.0\.0\.1:[0-9]*/SERVER/; s/SERVER: .*; the build/SERVER: WHY; the build/'; }
MK392_CACHE=$(cacheserver start "$PWD/srv") || exit 1
export MK392_CACHE
mk392 -r --cache-stats >out 2>&1
echo "status $?"
show <out
rm -f *.out .mk392.state
MK392_CACHE=$(cacheserver start "$PWD/srv") || exit 1
mk392 -r -d --cache-stats 2>&1 | grep -v older | show
cacheserver stop srv
=== stdout
status 0
cp a.txt a.out
cp b.txt b.out
sh ./stop.sh
result cache: http://SERVER: WHY; the build goes on without it (warning)
cp c.txt c.out
cp d.txt d.out
result cache http://SERVER: 0 hits, 4 misses, 1 stored, 0 not cached, 0 refused; 0 bytes restored, 2 bytes stored
a.out: from the cache
cp b.txt b.out
sh ./stop.sh
result cache: http://SERVER: WHY; the build goes on without it (warning)
cp c.txt c.out
cp d.txt d.out
result cache http://SERVER: 1 hits, 3 misses, 0 stored, 0 not cached, 0 refused; 2 bytes restored, 0 bytes stored
