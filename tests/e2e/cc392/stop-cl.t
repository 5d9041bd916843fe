"-cl" stops after the link. Without "-o" the linker gets no "TO" and
names its output itself; nothing is located and the object of the single
source is removed. With "-o" naming x.lno the linker gets "TO" and that
name, then the listing control (any, "PR" alone included), then the
link set. (The pause keeps the temporary names of the runs apart.)
=== file main.obj
obj
=== run
cc392 -cl main.obj
echo "status $?"
ls *.lno
sleep 0.1
cc392 -cl -o x.lno PR main.obj
echo "status $?"
cat phases.log
ls *.lno
=== stdout
status 0
a.lno
status 0
l392 @@WORK@/tmp/@T1@ {LNK main.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/@T2@ {LNK TO x.lno PR main.obj np/c392s.lib np/f392s.lib}
a.lno
x.lno
