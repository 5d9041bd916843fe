A failing command with the '-' prefix, or any failing command under -i,
is reported with " (ignored)"; the target is still removed and the next
command runs.
=== file makefile
out:
	touch out
	-false
	@echo next runs
=== file ign.mk
half:
	touch half
	false
	@echo next
=== run
mk392
echo "status $?"
mk392 -i -f ign.mk
echo "status $?"
ls -I home -I tmp
=== stdout
touch out
false
next runs
status 0
touch half
false
next
status 0
ign.mk
makefile
=== stderr
mk392: *** Error code 1 (ignored)
mk392: out removed.
mk392: *** Error code 1 (ignored)
mk392: half removed.
