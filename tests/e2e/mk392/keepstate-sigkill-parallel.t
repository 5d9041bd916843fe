With .KEEPSTATE and -j a target is marked as being made when its
commands start, not when it is handed to the job table: after a SIGKILL of
mk392 -B -j2 (the first target's second command line kills it), the next
run makes again what had started, and not the targets that still waited
for a place, which are kept as they were (w1 runs beside the first target
until it has killed mk392: in the first run kk and w1 take longest, so the
killed run, which starts the longest first, gives them the two places).
(The killed run has a TMPDIR of its own: what it leaves there is not this
case's matter.)
=== file makefile
.KEEPSTATE :
all : kk w1 w2 w3
kk :
	@echo partial > $@
	@if [ -n "$$KILLNOW" ]; then kill -KILL $$PPID; touch killing; sleep 1; exit 1; fi; sleep 0.3; echo x > $@; echo $@ >> made.log
w1 :
	@while [ -n "$$KILLNOW" ] && [ ! -f killing ]; do sleep 0.01; done; [ -n "$$KILLNOW" ] || sleep 0.3; echo x > $@; echo $@ >> made.log
w2 w3 :
	@echo x > $@; echo $@ >> made.log
=== run
mk392 -r -j2; echo "first $?"
mkdir killtmp
(TMPDIR=$PWD/killtmp KILLNOW=1 mk392 -r -B -j2; echo $? > status) 2>/dev/null
test "$(cat status)" -ge 128 && echo killed
: > made.log
mk392 -r -j2; echo "remade $?"
grep kk made.log
echo "waiting ones made: $(grep -c 'w[23]' made.log)"
=== stdout
first 0
killed
remade 0
kk
waiting ones made: 0
