With .KEEPSTATE, $(MK392_DEPFILE) in a command is the name of the
command's own report file, so a program run without /bin/sh can be told
where to report (here cp copies a report into it). Its line is worked out
with the null file in that place, so it reads the same from one run to the
next: a second run makes nothing, a change of the reported header remakes
the target. Where no report file is made, the macro is the null file: under
-n, in .INIT, in a makefile without .KEEPSTATE; the environment's value is
not taken.
=== file makefile
.KEEPSTATE :
.INIT :
	@echo "init $(MK392_DEPFILE)"
out : a.c
	cp deps.txt $(MK392_DEPFILE)
	cp a.c $@
=== file plain.mk
plain :
	@echo "plain $(MK392_DEPFILE)"
=== file deps.txt
out: a.c first.h
=== file a.c
=== file first.h
=== run
# The name of a report file, which a later one may have again.
names() { sed "s|$TMPDIR/[^ ]*|REPORT|"; }
mk392 -r | names; echo "first $?"
mk392 -r; echo "again $?"
touch -t 200001010000 a.c first.h
touch -t 200101010000 out
echo changed >>first.h
MK392_DEPFILE=@WORK@/outer mk392 -r -n; echo "dry run $?"
mk392 -r | names; echo "changed $?"
mk392 -r; echo "again $?"
MK392_DEPFILE=@WORK@/outer mk392 -r -f plain.mk
test -f outer || echo "no outer file"
=== stdout
init /dev/null
cp deps.txt REPORT
cp a.c out
first 0
init /dev/null
again 0
echo "init /dev/null"
cp deps.txt /dev/null
cp a.c out
dry run 0
init /dev/null
cp deps.txt REPORT
cp a.c out
changed 0
init /dev/null
again 0
plain /dev/null
no outer file
