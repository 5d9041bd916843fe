"-cf" skips the link: the locator gets "LOC", "TO" and the output when
one is named, "PTOG", the objects and other files, and the two
libraries.
=== file one.obj
obj
=== file rt.lib
lib
=== run
cc392 -cf -o prog.out one.obj rt.lib
echo "status $?"
cat phases.log
ls
=== stdout
status 0
l392 @@WORK@/tmp/@T1@ {LOC TO prog.out PTOG one.obj rt.lib np/c392s.lib np/f392s.lib}
home
one.obj
phases.log
prog.out
rt.lib
tmp
