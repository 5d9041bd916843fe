A dependency chain 100,000 targets deep is made deepest first; a null
build of it runs nothing.
=== run
awk 'BEGIN {
  for (i = 0; i < 100000; i++) print "t" i ": t" (i + 1)
  print "t100000:"; print "\t@echo bottom"; print "\t@touch t100000"
}' > makefile
mk392 -r
echo "status $?"
mk392 -r
echo "status $?"
=== stdout
bottom
status 0
status 0
