-d says in a line of its own why the state makes a target out of date
that its times leave up to date: its command lines changed, a file its
commands reported reading is newer than it or gone, or the state does not
know it (then every target with commands is made once).
=== file makefile
.KEEPSTATE :
FLAGS = -a
all : lines rep gon
lines :
	@echo making $@ $(FLAGS); echo x > $@
rep :
	@echo "$@: hdr.h" >> "$$MK392_DEPFILE"; echo making $@; echo x > $@
gon :
	@echo "$@: gone.h" >> "$$MK392_DEPFILE"; echo making $@; echo x > $@
=== file hdr.h
=== file gone.h
=== run
touch -d @946684800 hdr.h gone.h
mk392 -r >/dev/null; echo "first $?"
touch -d @978307200 lines rep gon
echo changed >> hdr.h
touch -d @978307300 hdr.h
rm gone.h
# (all has no file: its comparisons with what it depends on are left out)
mk392 -r -d FLAGS=-b | grep -v '^all '; echo "status $?"
rm .mk392.state
mk392 -r -d FLAGS=-b | grep -v '^all '; echo "no state $?"
=== stdout
first 0
lines: command lines changed
making lines -b
rep: hdr.h (reported) changed
making rep
gon: gone.h (reported) is gone
making gon
status 0
lines: not in the state
making lines -b
rep: not in the state
making rep
gon: not in the state
making gon
no state 0
