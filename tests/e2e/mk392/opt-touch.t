-t touches out-of-date targets instead of running their commands and
creates the missing ones; "touch NAME" is shown even with -s.
=== file makefile
all: old new
	echo never
old: src
	echo never
new:
	echo never
=== run
touch -t 200001010000 old
touch -t 200101010000 src
mk392 -r -t -s; echo "status $?"
test old -nt src && echo old is newer
test -f new && echo new exists
test -f all && echo all exists
=== stdout
touch old
touch new
touch all
status 0
old is newer
new exists
all exists
