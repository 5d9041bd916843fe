# config.mk: settings shared by the makefiles of the 70392 evaluation board.
# A makefile reads this file with "include config.mk"; every macro here can
# also be given on the mk392 command line, which wins over this file:
#	mk392 MODEL=l FORMAT=srec

# Memory model: s (small) fits programs of up to 64 KB of code. The model
# chooses the compiler's code and, at the link, the standard libraries.
MODEL = s
CFLAGS += -M$(MODEL)
LDFLAGS += -M$(MODEL)

# Output format of the programmer's file: ihex (Intel HEX, blinky.hex),
# srec (S-records, blinky.sre) or ieee (IEEE-695, blinky.abs).
# mk392 can only ask whether a macro is defined, so the line below defines
# a macro whose name holds the format (FORMAT_ihex, FORMAT_srec, ...) and
# the ifdef lines test for it.
FORMAT = ihex
FORMAT_$(FORMAT) = yes
EXT = hex
ifdef FORMAT_srec
EXT = sre
endif
ifdef FORMAT_ieee
EXT = abs
endif

# mk392 VERBOSE=1 makes every cc392 show the phase programs it runs, one
# "+ program arguments" line each. cc392 reads further options from the
# environment variable CC392OPT, which export hands to the commands.
ifdef VERBOSE
CC392OPT = -v
export CC392OPT
endif
