An inline file that mk392 writes from a makefile with CR LF line ends
holds no CR, so cc392 reads its lines as the objects they name (written
with '\', handed to the linker with '/').
=== file obj/main.obj
main
=== file obj/led.obj
led
=== file makefile crlf
OBJS = obj\main.obj obj\led.obj
prog.out: $(OBJS)
	cc392 -o $@ -f <<EOF
	$(separate "\n" $(OBJS))
	EOF
=== run
mk392 -r | sed 's/mk[0-9a-f]*[a-z]*[.]tmp/TMP/'; echo "status $?"
sed 's/cc[0-9a-f]*[a-z]*[.]tmp/TMP/g' phases.log
=== stdout
cc392 -o prog.out -f @WORK@/tmp/TMP
status 0
l392 @@WORK@/tmp/TMP {LNK TO @WORK@/tmp/TMP obj/main.obj obj/led.obj np/c392s.lib np/f392s.lib}
l392 @@WORK@/tmp/TMP {LOC TO prog.out @WORK@/tmp/TMP}
