A chain of 10,000 dependencies is made deepest first, and a null build
of it runs nothing.
=== run
i=0
while [ $i -lt 10000 ]; do echo "t$i: t$((i+1))"; i=$((i+1)); done > makefile
printf 't10000:\n\t@echo bottom\n\t@touch t10000\n' >> makefile
mk392 -r; echo "status $?"
touch t*
mk392 -r; echo "status $?"
=== stdout
bottom
status 0
status 0
