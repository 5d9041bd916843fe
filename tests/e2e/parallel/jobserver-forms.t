mk392 without a -j of its own builds on the jobserver that MAKEFLAGS
names, in each form: GNU make 4.3's inherited descriptors
(--jobserver-auth=R,W), the older --jobserver-fds=R,W, GNU make 4.4's
fifo (--jobserver-auth=fifo:PATH), and mk392's own MAKEFLAGS with both;
when its command is not a recursive one the descriptors are closed and
mk392 takes the fifo word after "--". Here an mk392 -j3 started as a
program by a command of mk392 -j3 gets the two tokens left beside the
outer target's slot: 3 of its jobs run at once, never more, without a
warning (each job waits, a while at most, until 3 have started).
=== file makefile
forms:
	+@MAKEFLAGS="$$(sh form.sh pipe)" $(PRODDIR)/bin/mk392 -r -f inner.mk L=pipe
	+@MAKEFLAGS="$$(sh form.sh fds)" $(PRODDIR)/bin/mk392 -r -f inner.mk L=fds
	+@MAKEFLAGS="$$(sh form.sh fifo)" $(PRODDIR)/bin/mk392 -r -f inner.mk L=fifo
	+@$(PRODDIR)/bin/mk392 -r -f inner.mk L=both
	@env $(PRODDIR)/bin/mk392 -r -f inner.mk L=closed
=== file form.sh
# The MAKEFLAGS of mk392 -j3 ("LETTERS -j3 --jobserver-auth=R,W -- FIFOWORD")
# in the form $1.
before=${MAKEFLAGS%% -- *}
fifoword=${MAKEFLAGS##* -- }
case $1 in
  pipe) echo "$before" ;;
  fds) echo "$before" | sed 's/--jobserver-auth=/--jobserver-fds=/' ;;
  fifo) echo " -j3 $fifoword" ;;
esac
=== file inner.mk
all: t1 t2 t3 t4
t1 t2 t3 t4:
	@sh job.sh $(L).log 3 $@
=== file job.sh
echo "start $3" >> "$1"
i=0
while [ "$(grep -c '^start' "$1")" -lt "$2" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done
echo "end $3" >> "$1"
=== file most.sh
awk '$1 == "start" { if (++n > most) most = n } $1 == "end" { n-- } END { print most + 0 }' "$1"
=== run
mk392 -r -j3
echo "status $?"
for form in pipe fds fifo both closed; do
  echo "$form: $(grep -c '^start' $form.log) jobs, at most $(sh most.sh $form.log) at once"
done
=== stdout
status 0
pipe: 4 jobs, at most 3 at once
fds: 4 jobs, at most 3 at once
fifo: 4 jobs, at most 3 at once
both: 4 jobs, at most 3 at once
closed: 4 jobs, at most 3 at once
