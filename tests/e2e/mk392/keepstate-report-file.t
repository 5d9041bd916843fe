With .KEEPSTATE each command finds in MK392_DEPFILE the absolute name of
an empty file of its own in TMPDIR (mode 0600; also when TMPDIR is a
relative name, so a command that changes directory can still append to
it). A nested run in the same directory keeps the same state, with or
without a .KEEPSTATE line of its own, so its commands get report files
too; mk392's own value of the variable reaches no command.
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
plain @WORK@/tmp/@T1@
status 0
a @WORK@/tmp/@T2@
-rw-------
empty
b @WORK@/tmp/@T3@
-rw-------
empty
no outer file
