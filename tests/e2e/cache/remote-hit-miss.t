A remote result cache (nginx with WebDAV PUT): a CI build that writes
(MK392_CACHE_WRITE=yes) stores every target; a developer's clone at
another path reads them all and runs nothing; a changed header misses for
its object, so does another CC392OPT (cc392 reports reading it) for every
compile, and a reader stores nothing of what it made.
=== needs nginx
=== file tree/makefile
.KEEPSTATE :
CC = cc392
.SUFFIXES: .c .obj
prog.out: main.obj util.obj
	$(CC) -o prog.out main.obj util.obj
.c.obj:
	$(CC) -c $(CFLAGS) $<
=== file tree/main.c
#include "a.h"
int main(void) { return 0; }
=== file tree/util.c
int util;
=== file tree/a.h
/* a */
=== run
MK392_CACHE=$(cacheserver start "$PWD/srv") || exit 1
export MK392_CACHE
show() { sed 's/127\.0\.0\.1:[0-9]*/SERVER/' | grep -v older; }
touch -t 200001010000 tree/*.c tree/*.h
mkdir -p dev/elsewhere
cp -rp tree dev/elsewhere/clone
cd tree
echo "-- CI"
MK392_CACHE_WRITE=yes mk392 -r --cache-stats | show
ls ../srv/files/ac | wc -l
cd ../dev/elsewhere/clone
echo "-- clone"
mk392 -r -d --cache-stats | show
echo "-- header"
touch -t 200101010000 *.obj prog.out
echo '/* b */' >a.h
mk392 -r -d --cache-stats | show
echo "-- CC392OPT"
touch -t 200201010000 *.obj prog.out
rm .mk392.state
CC392OPT=-g mk392 -r -d --cache-stats | show
ls ../../../srv/files/ac | wc -l
cacheserver stop ../../../srv
=== stdout
-- CI
cc392 -c main.c
cc392 -c util.c
cc392 -o prog.out main.obj util.obj
result cache http://SERVER: 0 hits, 3 misses, 3 stored, 0 not cached, 0 refused; 0 bytes restored, 564 bytes stored
6
-- clone
main.obj: from the cache
util.obj: from the cache
prog.out: from the cache
result cache http://SERVER: 3 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 564 bytes restored, 0 bytes stored
-- header
main.obj: a.h (reported) changed
cc392 -c main.c
result cache http://SERVER: 0 hits, 1 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
-- CC392OPT
main.obj: not in the state
cc392 -c main.c
util.obj: not in the state
cc392 -c util.c
prog.out: not in the state
cc392 -o prog.out main.obj util.obj
result cache http://SERVER: 0 hits, 3 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
6
