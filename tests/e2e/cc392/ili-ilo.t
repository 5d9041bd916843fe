A ".ili" file becomes "@" and its name among the linker's options, in
argument order with the routed linker words; a ".ilo" file does the same
for the locator. Other files (a library rt.lib, a control holding a ".")
go to the linker after the objects. Controls are upper-cased and handed
on whole; "LNK" and "LOC" as controls reach both lists.
=== file a.obj
obj
=== run
cc392 -v0 -Wl-a cmd.ili rt.lib a.obj 'print(x.lst)' -Wo-b cmd.ilo loc 'pagelength(60)' setnosgdpp checkglobals | sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/'
=== stdout
+ l392 LNK -a @cmd.ili LOC PAGELENGTH(60) CHECKGLOBALS TO @WORK@/tmp/TMP a.obj rt.lib print(x.lst) np/c392s.lib np/f392s.lib
+ l392 LOC @WORK@/tmp/TMP -b @cmd.ilo LOC PAGELENGTH(60) SETNOSGDPP
