A makefile whose command runs mk392 on it again would nest without end in
the one process: a run nested more than a hundred levels deep ends the
program. A chain of ninety nested runs is no problem.
=== file makefile
all:
	@mk392 -r
=== run
mk392 -r; echo "status $?"
i=0
while [ $i -lt 90 ]; do printf 'all:\n\t@mk392 -r -f lev%d.mk\n' $((i+1)) > lev$i.mk; i=$((i+1)); done
printf 'all:\n\t@echo deepest\n' > lev90.mk
mk392 -r -f lev0.mk; echo "status $?"
=== stdout
status 1
deepest
status 0
=== stderr
mk392: nested make: nesting too deep
