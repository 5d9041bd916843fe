A failing command of a precious target: the target stays, also with -k,
where the run goes on with the other goals and a failing non-precious
target is still removed; TMPDIR ends empty.
=== file makefile
.PRECIOUS: keep.out
keep.out:
	+echo partial > keep.out; cat <<END ; exit 2
	text
	END
lost.out:
	+echo partial > lost.out; exit 3
=== run
mk392 -r keep.out
echo "status $?"
cat keep.out
rm keep.out
mk392 -r -k keep.out lost.out
echo "status $?"
ls
=== stdout re
echo partial > keep\.out; cat @WORK@/tmp/@T1@ ; exit 2
text
status 1
partial
echo partial > keep\.out; cat @WORK@/tmp/@T[12]@ ; exit 2
text
echo partial > lost\.out; exit 3
status 1
home
keep\.out
makefile
tmp
=== stderr
mk392: *** Error code 2.
mk392: *** Error code 2 (ignored)
mk392: *** Error code 3 (ignored)
mk392: lost.out removed.
