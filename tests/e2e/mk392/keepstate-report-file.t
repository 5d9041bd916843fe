With .KEEPSTATE each command finds in MK392_DEPFILE the absolute name of
an empty file of its own in TMPDIR (mode 0600; also when TMPDIR is a
relative name, so a command that changes directory can still append to
it). The entry is there for that command only: a nested run without
.KEEPSTATE, and so its commands, see what mk392's own environment holds.
=== file makefile
.KEEPSTATE :
all : a b nested
a b :
	@echo "$@ $$MK392_DEPFILE" >> names; ls -l "$$MK392_DEPFILE" | cut -c1-10 >> names; test -s "$$MK392_DEPFILE" || echo empty >> names
	@cd sub && echo "$@: x.h" >> "$$MK392_DEPFILE" && echo x > ../$@
nested :
	mk392 -r -f plain.mk
=== file plain.mk
plain :
	+@echo "plain $${MK392_DEPFILE-none}"
=== file sub/x.h
=== run
MK392_DEPFILE=@WORK@/outer TMPDIR=tmp mk392 -r; echo "status $?"
cat names
test -f outer || echo "no outer file"
=== stdout
mk392 -r -f plain.mk
plain @WORK@/outer
status 0
a @WORK@/tmp/@T1@
-rw-------
empty
b @WORK@/tmp/@T2@
-rw-------
empty
no outer file
