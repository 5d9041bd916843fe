With .KEEPSTATE a reported file that is gone makes its target again once;
the command no longer reports it (or still does), the state keeps it as
absent, and nothing more happens until the file comes back, which makes
the target again.
=== file makefile
.KEEPSTATE :
out :
	@echo "$@: $$(cat list)" >> "$$MK392_DEPFILE"; echo x > $@; echo made $@
=== file list
extra.h
=== file extra.h
/* extra */
=== run
mk392 -r; echo "first $?"
rm extra.h
mk392 -r -d; echo "removed $?"
mk392 -r; echo "again $?"
mk392 -r; echo "and again $?"
echo "/* back */" > extra.h
mk392 -r -d; echo "back $?"
mk392 -r; echo "then $?"
=== stdout
made out
first 0
out: extra.h (reported) is gone
made out
removed 0
again 0
and again 0
out: extra.h (reported) exists now
made out
back 0
then 0
