A nested run in the directory whose state the outer run keeps keeps it
too, although its makefile has no .KEEPSTATE line of its own: its target
is kept once, is not made again by the next run, and is made again when
a file its command reported changes; a nested run of another directory
without the line keeps nothing there.
=== file makefile
.KEEPSTATE :
all : inner other
inner :
	mk392 -r -f inner.mk
other :
	mk392 -r -G sub
=== file inner.mk
twin :
	@echo "$@: twin.h" >> "$$MK392_DEPFILE"; echo x > $@; echo made $@
=== file twin.h
/* twin */
=== file sub/makefile
deep :
	@echo made $@; if [ -n "$${MK392_DEPFILE-}" ]; then echo "deep has a report file"; fi; echo x > $@
=== run
mk392 -r -s; echo "first $?"
mk392 -r -s; echo "again $?"
echo "/* changed */" >> twin.h
mk392 -r -s; echo "changed $?"
mk392 -r -s; echo "then $?"
test -f sub/.mk392.state || echo "no state in sub"
=== stdout
made twin
made deep
first 0
again 0
made twin
changed 0
then 0
no state in sub
