A result cache in a local directory (MK392_CACHE): the first build stores
every target; a clone of the tree at another path, without its outputs or
its state, takes every one from the cache and runs nothing; a changed
header misses for the object that includes it (the link, whose inputs come
out byte for byte the same, is not made again), and the header changed
back hits the earlier result again; another option on the command line
misses. The directory is
made with mode 0700.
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
=== env
MK392_CACHE=@WORK@/home/cache
=== run
cd tree
touch -t 200001010000 *.c *.h
mk392 -r --cache-stats; echo "first $?"
ls -ld ../home/cache | cut -c1-10
mkdir -p ../some/other
cp -rp ../tree ../some/other/clone
cd ../some/other/clone
rm -f *.obj prog.out .mk392.state
echo "-- clone"
mk392 -r -d --cache-stats | grep -v older; echo "clone $?"
mk392 -r --cache-stats; echo "again $?"
echo "-- header"
touch -t 200101010000 *.obj prog.out
echo '/* b */' >a.h
mk392 -r -d --cache-stats | grep -v older
echo "-- header back"
touch -t 200201010000 *.obj prog.out
echo '/* a */' >a.h
mk392 -r -d --cache-stats | grep -v older
echo "-- option"
touch -t 200301010000 *.obj prog.out
mk392 -r -d --cache-stats CFLAGS=-O | grep -v older
=== stdout
cc392 -c main.c
cc392 -c util.c
cc392 -o prog.out main.obj util.obj
result cache @WORK@/home/cache: 0 hits, 3 misses, 3 stored, 0 not cached, 0 refused; 0 bytes restored, 564 bytes stored
first 0
drwx------
-- clone
main.obj: from the cache
util.obj: from the cache
prog.out: from the cache
result cache @WORK@/home/cache: 3 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 564 bytes restored, 0 bytes stored
clone 0
result cache @WORK@/home/cache: 0 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 0 bytes restored, 0 bytes stored
again 0
-- header
main.obj: a.h (reported) changed
cc392 -c main.c
result cache @WORK@/home/cache: 0 hits, 1 misses, 1 stored, 0 not cached, 0 refused; 0 bytes restored, 115 bytes stored
-- header back
main.obj: a.h (reported) changed
main.obj: from the cache
result cache @WORK@/home/cache: 1 hits, 0 misses, 0 stored, 0 not cached, 0 refused; 115 bytes restored, 0 bytes stored
-- option
main.obj: command lines changed
cc392 -c -O main.c
util.obj: command lines changed
cc392 -c -O util.c
result cache @WORK@/home/cache: 0 hits, 2 misses, 2 stored, 0 not cached, 0 refused; 0 bytes restored, 196 bytes stored
