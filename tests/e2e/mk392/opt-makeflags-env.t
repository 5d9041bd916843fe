MAKEFLAGS from the environment: its option letters take effect, its
goals, definitions and -f names do not.
=== file makefile
first:
	echo first $(X)
second:
	echo second
=== file other.mk
first:
	echo other
=== env
MAKEFLAGS=-s second X=1 -f other.mk
=== run
mk392 -r -k
echo "status $?"
=== stdout
first
status 0
