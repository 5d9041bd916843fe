A rule line may carry the first command after ';'. All targets of the line
share the dependencies and the command, which is kept unexpanded until it
runs, so $@ names each target.
=== file makefile
SRC = main.c
prog lib: $(SRC) util.c; @echo made $@ from $(SRC)
main.c util.c:
=== run
mk392 -r prog lib
=== stdout
made prog from main.c
made lib from main.c
