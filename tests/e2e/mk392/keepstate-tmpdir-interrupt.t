An interrupt while a command runs, serially and under -j: the command's
report file is removed with everything else (TMPDIR ends empty; the runner
checks it), the interrupted target is not kept, and so the next run makes
it again although .PRECIOUS kept its file. What was made before the
interrupt (whole, on which half depends) stays kept.
=== file makefile
.KEEPSTATE :
.PRECIOUS : half
all : half
half : whole
whole :
	@echo x > $@; echo made $@
half :
	+@echo "$@: in" >> "$$MK392_DEPFILE"; echo x > $@; echo made $@; if test -n "$$STOP"; then kill -INT $$PPID; sleep 1; fi
=== file in
in
=== run
for j in 1 2; do
  rm -f .mk392.state whole half
  STOP=1 mk392 -r -j$j; echo "interrupted $?"
  mk392 -r -j$j; echo "again $?"
done
=== stdout
made whole
made half
interrupted 1
made half
again 0
made whole
made half
interrupted 1
made half
again 0
=== stderr
mk392: *** Error code 130.

mk392: ***Interrupt.
mk392: *** Error code 130.

mk392: ***Interrupt.
