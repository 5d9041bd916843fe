Errors found while a makefile line is read carry the file and line;
errors after the makefiles are read carry only the program name.
=== file makefile
all: missing
	echo never
=== file bad.mk
all:
	echo x
no colon here
=== run
mk392 -r; echo "status $?"
mk392 -r -f bad.mk; echo "status $?"
=== stdout
status 1
status 255
=== stderr
mk392: Don't know how to make missing
mk392: bad.mk, line 3: Unexpected end of line seen
