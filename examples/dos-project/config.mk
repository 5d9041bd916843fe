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
FORMAT = ihex
FORMAT_$(FORMAT) = yes
EXT = hex
ifdef FORMAT_srec
EXT = sre
endif
ifdef FORMAT_ieee
EXT = abs
endif

# mk392 VERBOSE=1 makes every cc392 show the phase programs it runs.
ifdef VERBOSE
CC392OPT = -v
export CC392OPT
endif
