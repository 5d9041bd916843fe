# Default rules of mk392.
#
# mk392 reads this file before the makefiles, unless -r is given. It is
# searched in the current directory, in HOME and in the etc directory beside
# the program's directory. It defines only macros and suffix rules: nothing
# here becomes the default goal of a makefile.
#
# Any macro below can be set again in a makefile, on the command line
# (mk392 CFLAGS=-Ml) or, with -e, from the environment.

# The steering program that runs the phases of the toolchain.
CC = cc392

# Options for cc392 when it compiles C sources (.c).
CFLAGS =

# Options for cc392 when it assembles macro assembler sources (.asm) and
# assembler sources (.src).
AFLAGS =

# Options for link rules written in makefiles, for example
#	prog.out: main.obj util.obj
#		$(CC) $(LDFLAGS) -o $@ main.obj util.obj
LDFLAGS =

# Long argument lists can be handed to cc392 in a temporary file of one
# argument per line (cc392 -f FILE) instead of on the command line. Set both
# macros to use it for cc392 commands with 126 or more characters of
# arguments:
#	TMP_CCPROG = cc392
#	TMP_CCOPT = -f

# Objects are made from C sources first, then from macro assembler sources,
# then from assembler sources: the first source that exists is used.
.SUFFIXES: .c .asm .src .obj

# The object is written where the target names it, also when the source
# lies in another directory.
.c.obj:
	$(CC) -c $(CFLAGS) -o $@ $<

.asm.obj:
	$(CC) -c $(AFLAGS) -o $@ $<

.src.obj:
	$(CC) -c $(AFLAGS) -o $@ $<
