Two -f options read both files in order; the file named makefile is
not read. The first rule of the first file is the default goal.
=== file makefile
all:
	echo makefile
=== file one.mk
X = one
first:
	echo first $(X)
=== file two.mk
X = two
second:
	echo second
=== run
mk392 -r -f one.mk -f two.mk
=== stdout
echo first two
first two
