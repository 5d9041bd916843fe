Removing a half-made target never loses more than the target itself: a
target that is a directory is left (with a message), a target that is a
symbolic link loses only the link, never the file it points to.
=== file makefile
outdir:
	+mkdir outdir; echo keep > outdir/inside; exit 1
link.out:
	+ln -s precious.txt link.out; exit 2
=== file precious.txt
precious
=== run
mk392 -r outdir
echo "status $?"
cat outdir/inside
mk392 -r link.out
echo "status $?"
test -L link.out || echo "link removed"
cat precious.txt
=== stdout
mkdir outdir; echo keep > outdir/inside; exit 1
status 1
keep
ln -s precious.txt link.out; exit 2
status 1
link removed
precious
=== stderr
mk392: *** Error code 1.
mk392: outdir could not be removed.
mk392: *** Error code 2.
mk392: link.out removed.
