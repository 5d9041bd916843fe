$(exist dir\file text) tests the file dir/file; the text it gives keeps
what is written.
=== file sub/dir/here.c
=== file makefile
all:
	@echo [$(exist sub\dir\here.c found sub\dir\here.c)] [$(exist sub\dir\gone.c no)] [$(exist sub\dir yes)]
=== run
mk392 -r
=== stdout
[found sub\dir\here.c] [] [yes]
