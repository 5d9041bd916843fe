Lines of more than a megabyte: a comment line, a definition of 262,144
words and a rule line with 100,000 dependencies are read whole; the
built-in function and the engine work on them as on short ones.
=== run
awk 'BEGIN {
  s = "#"; for (i = 0; i < 20; i++) s = s s; print s
  w = " a.o"; for (i = 0; i < 18; i++) w = w w; print "X =" w " main.c"
  printf "all:"; for (i = 0; i < 100000; i++) printf " d%d", i; print ""
  print "\t@echo $(match .c $(X)) last"
  print ".DEFAULT:"
}' > makefile
wc -c < makefile | awk '{ print ($1 > 2000000) ? "big" : "small" }'
mk392 -r
echo "status $?"
=== stdout
big
main.c last
status 0
