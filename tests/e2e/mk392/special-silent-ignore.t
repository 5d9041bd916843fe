.SILENT: turns echoing off for the rest of the run and .IGNORE: makes a
failing command's status be ignored, wherever the lines stand.
=== file makefile
all:
	echo quiet
	false
	echo after failure
.SILENT:
.IGNORE:
=== run
mk392 -r
=== stdout
quiet
after failure
=== stderr
mk392: *** Error code 1 (ignored)
