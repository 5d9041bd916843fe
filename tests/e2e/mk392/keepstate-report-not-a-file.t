With .KEEPSTATE, a report file is read only when it is a regular file: a
command that puts a fifo, a symbolic link or a directory in its place
neither holds the run (a fifo with no writer would block an open for ever)
nor has the link followed (secret stays unread and in place); nor is a
file larger than 64 MiB read (a sparse one of 100 GiB). Each gets one
warning and is removed; its target is made but not kept, so the next run
makes it again. The same at -j4.
=== file makefile
.KEEPSTATE :
all : fifo link dir huge
fifo :
	+rm -f "$$MK392_DEPFILE"; mkfifo "$$MK392_DEPFILE"; touch $@
link :
	+rm -f "$$MK392_DEPFILE"; ln -s "$$PWD/secret" "$$MK392_DEPFILE"; touch $@
dir :
	+rm -f "$$MK392_DEPFILE"; mkdir "$$MK392_DEPFILE"; touch $@
huge :
	+truncate -s 100G "$$MK392_DEPFILE"; touch $@
=== file secret
link: makefile
=== run
# The name of a report file, which a later one may have again.
names() { sed "s|$TMPDIR/[^ ]*|REPORT|"; }
mk392 -r -s 2>&1 | names; echo "status $?"
mk392 -r -q; echo "question $?"
mk392 -r -s -j4 2>&1 | names | sort; echo "parallel $?"
cat secret
=== stdout
report file REPORT is no regular file: removed (warning)
report file REPORT is no regular file: removed (warning)
report file REPORT is no regular file: removed (warning)
report file REPORT is larger than 64 MiB: removed (warning)
status 0
question 1
report file REPORT is larger than 64 MiB: removed (warning)
report file REPORT is no regular file: removed (warning)
report file REPORT is no regular file: removed (warning)
report file REPORT is no regular file: removed (warning)
parallel 0
link: makefile
