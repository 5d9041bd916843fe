Under -k a failing command that nothing excuses lets the run go on with
the other targets (.DONE included) but ends it with status 1; one that
'-', -i or .IGNORE excuses does not. The messages are the same either way.
=== file makefile
all: bad good
.DONE:
	@echo done
bad:
	false
good:
	@echo good
=== file dash.mk
all:
	-false
	@echo after
=== file ignore.mk
.IGNORE:
all:
	false
	@echo after
=== file nested.mk
all:
	mk392 -r -f inner.mk
	@echo outer
=== file inner.mk
inner:
	false
=== run
for args in "-k" "-k -i" "-k -f dash.mk" "-k -f ignore.mk" "-k -f nested.mk" "-i" "-f dash.mk"; do
  echo "== mk392 -r $args"
  mk392 -r $args 2>&1
  echo "status $?"
done
=== stdout
== mk392 -r -k
false
mk392: *** Error code 1 (ignored)
good
done
status 1
== mk392 -r -k -i
false
mk392: *** Error code 1 (ignored)
good
done
status 0
== mk392 -r -k -f dash.mk
false
mk392: *** Error code 1 (ignored)
status 0
== mk392 -r -k -f ignore.mk
false
mk392: *** Error code 1 (ignored)
status 0
== mk392 -r -k -f nested.mk
mk392 -r -f inner.mk
false
mk392: *** Error code 1 (ignored)
outer
status 1
== mk392 -r -i
false
mk392: *** Error code 1 (ignored)
good
done
status 0
== mk392 -r -f dash.mk
false
mk392: *** Error code 1 (ignored)
after
status 0
