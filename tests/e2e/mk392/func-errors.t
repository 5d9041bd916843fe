The messages of a function call with missing arguments or an unknown name.
Made while a command is expanded, they carry no makefile position; made
while a rule line is read, they do. A call inside a definition is only
made when the macro is used.
=== file makefile
all:
	@echo $(match c a.c)
=== file kept.mk
X = $(separate )
=== file separate.mk
all: $(separate )
=== file exist1.mk
all: $(exist )
=== file exist2.mk
all: $(exist makefile)
=== file unknown.mk
X = 1
all: $(copy a b)
=== run
mk392 -r; echo "status $?"
mk392 -r -f kept.mk; echo "status $?"
mk392 -r -f separate.mk; echo "status $?"
mk392 -r -f exist1.mk; echo "status $?"
mk392 -r -f exist2.mk; echo "status $?"
mk392 -r -f unknown.mk; echo "status $?"
=== stdout
status 1
status 0
status 1
status 1
status 1
status 1
=== stderr
mk392: match: first argument (suffix) is missing
mk392: separate.mk, line 1: separate: first argument (separator) is missing
mk392: exist1.mk, line 1: exist: first argument (file name) is missing
mk392: exist2.mk, line 1: exist: second argument is missing
mk392: unknown.mk, line 2: Unknown function: copy
