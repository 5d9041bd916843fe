The default rules make objects from C sources, macro assembler sources
and assembler sources with $(CC) -c, with CFLAGS for C and AFLAGS for
the assembler sources; the object goes where the target names it.
=== file main.c
int main(void) { return 0; }
=== file util.asm
=== file start.src
=== run
mk392 CC=echo CFLAGS=-Ml main.obj
mk392 CC=echo AFLAGS=-x util.obj
mk392 CC=echo AFLAGS=-x start.obj
=== stdout
echo -c -Ml -o main.obj main.c
-c -Ml -o main.obj main.c
echo -c -x -o util.obj util.asm
-c -x -o util.obj util.asm
echo -c -x -o start.obj start.src
-c -x -o start.obj start.src
