A remote cache whose HTTP library cannot be loaded (a libcurl.so.4 that
is no library, found first on LD_LIBRARY_PATH): the first target that asks
the cache gives one warning, which names the library and why, and the
build goes on without the cache, as for a server that cannot be reached:
every target is made by its commands and the run succeeds. The library is
loaded only when a target asks the cache: a run that finds everything up
to date says nothing of it.
=== file makefile
.KEEPSTATE :
all: a.out b.out
a.out: a.txt
	cp a.txt a.out
b.out: b.txt
	cp b.txt b.out
=== file a.txt
a
=== file b.txt
b
=== env
MK392_CACHE=http://127.0.0.1:9/cache
MK392_CACHE_WRITE=yes
=== run
mkdir lib && : >lib/libcurl.so.4
LD_LIBRARY_PATH=$PWD/lib mk392 -r --cache-stats >out 2>&1
echo "status $?"
sed "s|$PWD/|WORK/|" out
echo "-- up to date"
LD_LIBRARY_PATH=$PWD/lib mk392 -r 2>&1
echo "status $?"
=== stdout
status 0
result cache: http://127.0.0.1:9/cache: cannot use libcurl: WORK/lib/libcurl.so.4: file too short; the build goes on without it (warning)
cp a.txt a.out
cp b.txt b.out
result cache http://127.0.0.1:9/cache: 0 hits, 2 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
-- up to date
status 0
