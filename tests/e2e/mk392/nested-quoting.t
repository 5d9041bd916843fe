The quotes of a nested make command are removed before it is cut into
words, so "X=a b" gives the two words X=a and b. A value that must keep
its double quotes is written inside single quotes: the double quotes get
backslashes, stay in one word, and reach the nested run.
=== file makefile
all:
	mk392 -f sub.mk "X=a b"
	mk392 -f sub.mk show X='"a b"'
=== file sub.mk
show:
	+@echo 'X=$(X)'
b :
	@echo goal b X=[$(X)]
=== run
mk392
=== stdout
mk392 -f sub.mk X=a b
goal b X=[a]
mk392 -f sub.mk show X=\"a b\"
X="a b"
