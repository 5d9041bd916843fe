A definition line beginning with "=" or "+=", or whose name expands to
nothing, is "Badly formed macro".
=== file one.mk
= value
=== file two.mk
A = 1
+= value
=== file three.mk
$(EMPTY) = value
=== run
mk392 -r -f one.mk; echo "status $?"
mk392 -r -f two.mk; echo "status $?"
mk392 -r -f three.mk; echo "status $?"
=== stdout
status 1
status 1
status 1
=== stderr
mk392: one.mk, line 1: Badly formed macro
mk392: two.mk, line 2: Badly formed macro
mk392: three.mk, line 1: Badly formed macro
