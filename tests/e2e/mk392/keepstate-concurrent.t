Two runs in one directory at the same time keep both their records: a
long run making uu (its command waits until the other run has ended)
beside a run making tt. Afterwards a change of the header that only tt's
record knows remakes tt, and uu stays up to date; neither run's end
wrote over the other's records.
=== file makefile
.KEEPSTATE :
uu :
	@echo "$@: uu.h" >> "$$MK392_DEPFILE"; touch started; while [ ! -f tt.done ]; do sleep 0.01; done; echo x > $@; echo made $@
tt :
	@echo "$@: tt.h" >> "$$MK392_DEPFILE"; echo x > $@; echo made $@
=== file uu.h
/* uu */
=== file tt.h
/* tt */
=== run
mk392 -r uu > uu.log 2>&1 &
while [ ! -f started ]; do sleep 0.01; done
mk392 -r tt; echo "tt $?"
touch tt.done
wait $!; echo "uu $?"
cat uu.log
mk392 -r -q uu tt; echo "question $?"
echo "/* changed */" >> tt.h
mk392 -r uu tt; echo "changed $?"
echo "/* changed */" >> uu.h
mk392 -r uu tt; echo "changed $?"
=== stdout
made tt
tt 0
uu 0
made uu
question 0
made tt
changed 0
made uu
changed 0
