The option words that are passed on are appended to MAKEFLAGS, each
followed by one blank; -nd passes nothing (its last letter is d), -dn
passes the whole word.
=== file makefile
all:
	@echo "[$(MAKEFLAGS)]"
=== run
mk392 -r -k -i
mk392 -r -nd -i
mk392 -r -i -dn | tail -1
mk392 -r -i -fq makefile -w -W x -G . -s
=== stdout
[-r -k -i ]
echo "[-r -i ]"
echo "[-r -i -dn ]"
[-r -i -s ]
