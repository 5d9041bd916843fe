An argument file with CR LF line ends gives the same arguments as one
with LF line ends: main.obj CR LF is the object main.obj, not a library
"main.obj" CR. A CR elsewhere in a line stays part of the argument. The
file is opened with '/' where its name has '\'; a message names it as
given.
=== file sub/args crlf
main.obj
led.obj
-o
out\blinky.out
=== run
cc392 -v0 -f sub\\args | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
printf 'x.obj\r\n-Wl-a\rb\r\n' >cr.txt
cc392 -v0 -f cr.txt | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/' | tr '\r' '^'
cc392 -f no\\such; echo "status $?"
=== stdout
+ l392 LNK TO @WORK@/tmp/TMP main.obj led.obj np/c392s.lib np/f392s.lib
+ l392 LOC TO out/blinky.out @WORK@/tmp/TMP
+ l392 LNK -a^b TO @WORK@/tmp/TMP x.obj np/c392s.lib np/f392s.lib
+ l392 LOC @WORK@/tmp/TMP
status 2
=== stderr
cc392: cannot open "no\such"
