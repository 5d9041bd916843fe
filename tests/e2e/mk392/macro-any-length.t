A reference may be of any length. A function call in a macro's value
over a long list, SRCS of 40 names, is expanded where the macro is
defined (the reference is then far longer than 96 characters) and works,
as does a name of 97 characters and one of 200 (undefined: empty). The
nesting limit that finds a value that refers to itself stays (see
macro-loop and macro-nesting-limit).
=== file makefile
SRCS = main.c a01.c a02.asm a03.c a04.c a05.src a06.c a07.c a08.c a09.c \
  a10.c a11.c a12.c a13.c a14.c a15.c a16.c a17.c a18.c a19.c a20.c a21.c \
  a22.c a23.c a24.c a25.c a26.c a27.c a28.c a29.c a30.c a31.c a32.c a33.c \
  a34.c a35.c a36.c a37.c a38.c a39.asm
X = $(match .c $(SRCS))
NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN = fits
all:
	@echo $(words)
	@echo $(NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN)
	@echo [$(MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM)]
words = $(X)
=== run
mk392 -r; echo "status $?"
=== stdout
main.c a01.c a03.c a04.c a06.c a07.c a08.c a09.c a10.c a11.c a12.c a13.c a14.c a15.c a16.c a17.c a18.c a19.c a20.c a21.c a22.c a23.c a24.c a25.c a26.c a27.c a28.c a29.c a30.c a31.c a32.c a33.c a34.c a35.c a36.c a37.c a38.c
fits
[]
status 0
