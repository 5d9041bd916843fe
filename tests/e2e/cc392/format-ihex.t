"-ihex" with "-o" naming prog.hex in a directory: the locator writes a
temporary file and gets the listing control PR(prog); the formatter gets
that file, the "-o" name and the "-Wf" words. All temporary files are
gone afterwards.
=== file main.obj
obj
=== run
mkdir out
cc392 -ihex -Wf -q -o out/prog.hex main.obj
echo "status $?"
cat phases.log
head -c 1 out/prog.hex; echo
tail -n 1 out/prog.hex
=== stdout
status 0
l392 @@WORK@/tmp/@T1@ {LNK TO @WORK@/tmp/@T2@ main.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T1@ {LOC TO @WORK@/tmp/@T3@ @WORK@/tmp/@T2@ PR(prog)}
ihex392 @WORK@/tmp/@T3@ out/prog.hex -q
:
:00000001FF
