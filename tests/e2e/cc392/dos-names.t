Every file name that cc392 hands to a phase uses '/' where it was given
with '\': sources, objects, libraries, .ili and .ilo command files, linked
and located objects and -o. Options and controls go on as written, and the
announcement of a source names it as given. Temporary names become TMP
(runs in the same twentieth of a second share them).
=== file src/a.c
int a;
=== file src/b.src
	nop
=== file obj/readme.txt
=== file lib/rt.lib
lib
=== run
tmp() { sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/g' "$@"; }
cc392 -c -o obj\\a.obj src\\a.c; echo "status $?"
tmp phases.log
ls obj
cc392 -v0 src\\a.c src\\b.src lib\\rt.lib cmd\\x.ili cmd\\y.ilo -Wl-X\\y -o out\\p.out | tmp
cc392 -v0 -ihex -o out\\p.hex out\\p.out
cc392 -v0 -cl -o out\\p.lno obj\\a.obj
cc392 -v0 -cf obj\\a.obj in\\b.lno
=== stdout
status 0
c392 -f @WORK@/tmp/TMP {src/a.c -o @WORK@/tmp/TMP -e}
a392 @@WORK@/tmp/TMP {@WORK@/tmp/TMP TO obj/a.obj NOPR}
a.obj
readme.txt
+ c392 src/a.c -o @WORK@/tmp/TMP -e
+ a392 @WORK@/tmp/TMP TO a.obj NOPR
+ a392 src/b.src TO b.obj NOPR
+ l392 LNK @cmd/x.ili -X\y TO @WORK@/tmp/TMP a.obj b.obj lib/rt.lib np/c392s.lib np/f392s.lib
+ l392 LOC TO out/p.out @WORK@/tmp/TMP @cmd/y.ilo
+ ihex392 out/p.out out/p.hex
+ l392 LNK TO out/p.lno obj/a.obj np/c392s.lib np/f392s.lib
+ l392 LOC PTOG obj/a.obj np/c392s.lib np/f392s.lib in/b.lno
=== stderr
src\a.c:
src\b.src:
