The blinky example built with -j 4 gives the same HEX file as a serial
build: the five objects are made at the same time, the link after all of
them, the HEX file after the link; each compile's block is whole.

The case copies examples/blinky from the source tree (see blinky.t).
=== env
EXAMPLE=@BIN@/../../examples/blinky
=== run
mkdir serial parallel
cp -R "$EXAMPLE/." serial/ && cp -R "$EXAMPLE/." parallel/ || exit 1
(cd serial && mk392 > out 2>&1) || { echo "serial build failed"; cat serial/out; }
(cd parallel && mk392 -j4 > out 2>&1) || { echo "parallel build failed"; cat parallel/out; }
cmp serial/blinky.hex parallel/blinky.hex && echo "same HEX file"
# the compiles in any order, then the link, then the HEX file
sed -e 's/mk[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/mk-tmp/g' parallel/out | sort | uniq -c | sort -k2
tail -2 parallel/out | cut -d' ' -f1-3
=== stdout
same HEX file
      1 cc392 -Ms -o blinky.out -f @WORK@/tmp/mk-tmp
      1 cc392 -c -Ms -o led.obj led.c
      1 cc392 -c -Ms -o main.obj main.c
      1 cc392 -c -Ms -o timer.obj timer.c
      1 cc392 -c -o startup.obj startup.src
      1 cc392 -c -o vectors.obj vectors.asm
      1 cc392 -ihex -o blinky.hex blinky.out
cc392 -Ms -o
cc392 -ihex -o
