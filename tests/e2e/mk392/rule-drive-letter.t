"x: y" takes "x:" as a drive letter, so the line has no colon and ends
with "Unexpected end of line seen" and status 255; "x : y" is a rule. A
line that expands to no words ends the same way.
=== file bad.mk
x: y
=== file good.mk
x : y
	@echo x made
y :
=== file empty.mk
E =
$(E)
=== run
mk392 -r -f bad.mk; echo "status $?"
mk392 -r -f good.mk; echo "status $?"
mk392 -r -f empty.mk; echo "status $?"
=== stdout
status 255
x made
status 0
status 255
=== stderr
mk392: bad.mk, line 1: Unexpected end of line seen
mk392: empty.mk, line 2: Unexpected end of line seen
