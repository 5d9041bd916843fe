With .KEEPSTATE, a reported name is taken as written: a backslash in it is
part of the name (a file a\b.h of this directory, not a/b.h), as gcc and
cc392 write such names. The file is found, so a second run makes nothing,
and a change of it makes the target again. A backslash before a blank ends
up halved (dir\ x.h is "dir x.h"; a\\\ c.h is "a\ c.h").
=== file makefile
.KEEPSTATE :
out : makefile
	+@echo making out; cat deps.txt >>"$$MK392_DEPFILE"; echo x >$@
=== file deps.txt
out: a\b.h a\\\ c.h dir\ x.h
=== file a/b.h
=== run
: >'a\b.h'; : >'a\ c.h'; : >'dir x.h'
mk392 -r; echo "first $?"
mk392 -r; echo "again $?"
for header in 'a\b.h' 'a\ c.h' 'dir x.h' a/b.h; do
  printf -- "-- %s\n" "$header"
  echo changed >>"$header"
  mk392 -r; echo "status $?"
  mk392 -r; echo "again $?"
done
=== stdout
making out
first 0
again 0
-- a\b.h
making out
status 0
again 0
-- a\ c.h
making out
status 0
again 0
-- dir x.h
making out
status 0
again 0
-- a/b.h
status 0
again 0
