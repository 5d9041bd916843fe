The standard libraries follow the objects and other files: a variant
directory ("ext", "extm", "bfwd", "p" or "np"), the C library with the
model letter and "s" for "-F", the float library with "nt" for
"-notrap". "-P" puts both under ../pxroslib; "-nolib" leaves them out.
The first option that decides the model, the variant or the float
suffix wins; every such option still reaches the compiler.
=== file x.obj
obj
=== run
for opts in "" "-Ml -F -notrap" "-x" "-xi" "-x2" "-BB" "-OM" "-BMb -Om" "-FS -F" "-F -FS" "-P" "-nolib" "-Ml -Ms"; do
  cc392 -v0 -cl $opts x.obj rt.lib
done
=== stdout
+ l392 LNK x.obj rt.lib np/c392s.lib np/f392s.lib
+ l392 LNK x.obj rt.lib np/c392ls.lib np/ntf392l.lib
+ l392 LNK x.obj rt.lib ext/c392s.lib ext/f392s.lib
+ l392 LNK x.obj rt.lib ext/c392s.lib ext/f392s.lib
+ l392 LNK x.obj rt.lib extm/c392s.lib extm/f392s.lib
+ l392 LNK x.obj rt.lib bfwd/c392s.lib bfwd/f392s.lib
+ l392 LNK x.obj rt.lib p/c392s.lib p/f392s.lib
+ l392 LNK x.obj rt.lib p/c392s.lib p/f392s.lib
+ l392 LNK x.obj rt.lib np/c392ss.lib np/f392s.lib
+ l392 LNK x.obj rt.lib np/c392ss.lib np/f392s.lib
+ l392 LNK x.obj rt.lib ../pxroslib/np/c392s.lib ../pxroslib/np/f392s.lib
+ l392 LNK x.obj rt.lib
+ l392 LNK x.obj rt.lib np/c392l.lib np/f392l.lib
