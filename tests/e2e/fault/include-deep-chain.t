A chain of 500 makefiles, each including the next, is read to its end.
=== run
i=0
while [ $i -lt 500 ]; do echo "include inc$((i+1)).mk" > inc$i.mk; i=$((i+1)); done
printf 'all:\n\t@echo deepest\n' > inc500.mk
mk392 -r -f inc0.mk
echo "status $?"
=== stdout
deepest
status 0
