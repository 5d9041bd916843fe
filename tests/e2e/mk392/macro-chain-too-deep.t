Values whose references lead to further values are expanded recursively.
A chain of 1999 such values is expanded to its end; a chain of 50000 ends
the run with a message instead of running out of stack.
=== run
awk 'BEGIN { for (i = 0; i < 1999; i++) printf "A%d = $$(A%d)\n", i, i + 1
  print "A1999 = end"; print "all:"; print "\t@echo $(A0)" }' > ok.mk
awk 'BEGIN { for (i = 0; i < 50000; i++) printf "A%d = $$(A%d)\n", i, i + 1
  print "A50000 = end"; print "all:"; print "\t@echo $(A0)" }' > deep.mk
mk392 -r -f ok.mk; echo "status $?"
mk392 -r -f deep.mk; echo "status $?"
=== stdout
end
status 0
status 1
=== stderr
mk392: Macro/function nesting too deep: $(A2000)
