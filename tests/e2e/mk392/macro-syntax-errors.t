A '$' at the very end of a text is "syntax error, incomplete macro."; a
text that ends inside a bracketed reference is "Improper macro." followed
by a newline and the output made before the reference.
=== file dollar.mk
A = abc$
=== file open.mk
B = out $(abc
=== run
mk392 -r -f dollar.mk; echo "status $?"
mk392 -r -f open.mk; echo "status $?"
=== stdout
status 1
status 1
=== stderr
mk392: dollar.mk, line 1: syntax error, incomplete macro.
mk392: open.mk, line 1: Improper macro.
out 
