With .KEEPSTATE a target whose commands were cut short by a SIGKILL of
mk392 (here its second command line kills mk392) is made again by the
next run, and -q answers 1 before it: after a reported header changed,
and after -B made a target whose inputs are unchanged (only the mark on
disk that it was being made tells). The other targets stay kept. (The
killed runs have a TMPDIR of their own: what a killed run leaves there is
not this case's matter.)
=== file makefile
.KEEPSTATE :
all : out other
out :
	@echo "$@: hdr" >> "$$MK392_DEPFILE"; echo partial > $@
	@if [ -n "$$KILLNOW" ]; then kill -KILL $$PPID; sleep 1; exit 1; fi; cat hdr > $@; echo made $@
other :
	@echo x > $@; echo made $@
=== file hdr
hdr 1
=== run
mk392 -r; echo "first $?"
echo "hdr 2" > hdr
mkdir killtmp
(TMPDIR=$PWD/killtmp KILLNOW=1 mk392 -r out; echo $? > status) 2>/dev/null
test "$(cat status)" -ge 128 && echo killed
mk392 -r -q; echo "question $?"
mk392 -r; echo "remade $?"
cat out
mk392 -r -q; echo "question $?"
echo "-- -B"
(TMPDIR=$PWD/killtmp KILLNOW=1 mk392 -r -B out; echo $? > status) 2>/dev/null
test "$(cat status)" -ge 128 && echo killed
cat out
mk392 -r -q; echo "question $?"
mk392 -r; echo "remade $?"
mk392 -r -q; echo "question $?"
=== stdout
made out
made other
first 0
killed
question 1
made out
remade 0
hdr 2
question 0
-- -B
killed
partial
question 1
made out
remade 0
question 0
