The report files live in TMPDIR only while their command runs: after a
command fails, after -k goes past a failure, and after a fatal error
while a parallel build's commands still run, TMPDIR is empty (the runner
checks it; here the second command of a parallel build cannot be
made ready while the first runs, and its report file, made before its
line is expanded, is there beside the first's (which waits for it, five
seconds at most, before it lists TMPDIR) until the run ends; the
listing leaves out the fifo of the jobserver that -j2 serves). A target whose commands failed is not kept, so the next run
makes it again although its file is there (.PRECIOUS keeps it).
=== file makefile
.KEEPSTATE :
.PRECIOUS : bad
all : good bad
good bad :
	@echo "$@: in" >> "$$MK392_DEPFILE"; echo x > $@; echo made $@; test $@ = good || test -z "$$FAIL"
=== file fatal.mk
.KEEPSTATE :
all : slow broken
slow :
	@echo "$@: in" >> "$$MK392_DEPFILE"; i=0; while [ "$$(ls "$$TMPDIR" | grep -vc '^jobserver-')" -lt 2 ] && [ $$i -lt 500 ]; do sleep 0.01; i=$$((i + 1)); done; ls "$$TMPDIR" | grep -v '^jobserver-' > listing; sleep 1; echo x > $@
broken :
	cat <<
=== file in
in
=== run
touch -t 200001010000 in
FAIL=1 mk392 -r; echo "failed $?"
mk392 -r; echo "remade $?"
mk392 -r; echo "again $?"
touch -t 200101010000 good bad
echo more >> in
FAIL=1 mk392 -r -k; echo "keep going $?"
mk392 -r; echo "remade $?"
mk392 -r -j2 -f fatal.mk; echo "fatal $?"
cat listing
=== stdout
made good
made bad
failed 1
made bad
remade 0
again 0
made good
made bad
keep going 1
made bad
remade 0
fatal 1
@T1@
@T2@
=== stderr
mk392: *** Error code 1.
mk392: *** Error code 1 (ignored)
mk392: << requires a tag name
