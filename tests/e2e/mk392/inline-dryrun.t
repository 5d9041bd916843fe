Under -n the name of an inline file is shown with a colon, then its text,
then the command line; no file is written. With '@' the command line is
still shown under -n, the text is not, and the file is written and removed.
=== file makefile
all:
	cat <<EOF
	"a b" $(X)
	EOF
	@cat <<EOF
	quiet
	EOF
=== run
mk392 -n X=x
=== stdout
@WORK@/tmp/@T1@:
a b x
cat @WORK@/tmp/@T1@
cat @WORK@/tmp/@T2@
