With .KEEPSTATE, a report in the form gcc writes counts whole: a change of
any header it names remakes the target, also of those after a wrapped line,
of one with an escaped blank or a $$ in its name, and of one named by a line
with several targets. The lines of -MP that name a header alone report
nothing, and a file named nowhere (other.h) remakes nothing.
=== file makefile
.KEEPSTATE :
out : a.c
	+@echo making out; cat deps.txt >>"$$MK392_DEPFILE"; echo x >out
=== file deps.txt
out: a.c inc/first.h \
  my\ dir/second.h \
	cost$$.h
out out.d: third.h
inc/first.h:

my\ dir/second.h:

cost$$.h:
=== file a.c
=== file inc/first.h
=== file cost$.h
=== file third.h
=== file other.h
=== run
mkdir "my dir" && : >"my dir/second.h"
mk392 -r; echo "first $?"
for header in inc/first.h "my dir/second.h" 'cost$.h' third.h other.h; do
  echo "-- $header"
  # Everything as the first build left it, the output older than a file
  # changed now, whatever second the first build ran in; then one header
  # changes.
  touch -t 200001010000 a.c *.h */*.h
  touch -t 200101010000 out
  echo changed >>"$header"
  mk392 -r; echo "status $?"
  mk392 -r; echo "again $?"
done
=== stdout
making out
first 0
-- inc/first.h
making out
status 0
again 0
-- my dir/second.h
making out
status 0
again 0
-- cost$.h
making out
status 0
again 0
-- third.h
making out
status 0
again 0
-- other.h
status 0
again 0
