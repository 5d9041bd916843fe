With .KEEPSTATE a file put back with an older time (a checkout, cp -p, a
restore from a backup) remakes what was made from it when its bytes are
other bytes, although every output is newer than every input; put back
with the same bytes, it makes nothing. One line a file: the dependency
and a reported header.
=== file makefile
.KEEPSTATE :
out : in
	@cat in hdr > $@; echo "$@: hdr" >> "$$MK392_DEPFILE"; echo made $@
=== file in
in 1
=== file hdr
hdr 1
=== run
mkdir backup
cp -p in hdr backup/
touch -t 200001010000 backup/*
touch -t 200101010000 in hdr
mk392 -r; echo "first $?"
for f in in hdr; do
  echo "-- $f"
  echo "other $f" > backup/$f.new
  touch -t 200001010000 backup/$f.new
  cp -p backup/$f.new $f
  mk392 -r -q; echo "question $?"
  mk392 -r -d | grep -v older; echo "status $?"
  mk392 -r; echo "again $?"
  echo "-- $f with the same bytes, older still"
  cp $f backup/$f.same
  touch -t 199901010000 backup/$f.same
  cp -p backup/$f.same $f
  mk392 -r -q; echo "question $?"
  mk392 -r; echo "status $?"
done
=== stdout
made out
first 0
-- in
question 1
out: in changed
made out
status 0
again 0
-- in with the same bytes, older still
question 0
status 0
-- hdr
question 1
out: hdr (reported) changed
made out
status 0
again 0
-- hdr with the same bytes, older still
question 0
status 0
