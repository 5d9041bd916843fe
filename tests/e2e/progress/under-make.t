Only the outermost make of a build at a terminal draws a progress line.
Under GNU make -j2 at a terminal (a pseudo-terminal), two parallel mk392
runs with their standard output on that terminal draw none: their
output is what they write, with no carriage return and no escape left
in it. The same for an mk392 started by a command of mk392 (a program,
not a nested run: `cd sub && mk392`), while the outer mk392, itself at
the terminal, draws its line in a parallel build of its own. A run whose
standard output is not the terminal draws none either, and neither does
one whose MAKEFLAGS holds a jobserver word (a make that shares its slots
started it: ninja 1.13 sets no level; here the word that turns the
jobserver off, so that the run builds with its own -j2).
=== needs make
=== file gnu.mk
.PHONY: all one two
all: one two
one two:
	+@$(MK392) -r -j2 -G $@
=== file one/makefile
all: aa bb
aa bb:
	@echo made $@ in one
=== file two/makefile
all: aa bb
aa bb:
	@echo made $@ in two
=== file outer.mk
all: sub
sub:
	+@cd one && $(MK392) -r -j2; echo inner done
=== env
TERM=xterm
=== run
export MK392=$(command -v mk392)
# Whether the output $1 of a program at the terminal holds a carriage
# return or an escape beside the line ends.
drawn() {
  if sed 's/\r$//' "$1" | grep -q "$(printf '[\r\033]')"; then echo "$1: a line drawn"; else echo "$1: nothing drawn"; fi
}
ptyrun --raw -- make -j2 -f gnu.mk > raw
echo "status $?"
drawn raw
sed 's/\r$//' raw | sort
ptyrun --raw -- mk392 -r -f outer.mk > raw2
echo "status $?"
drawn raw2
sed 's/\r$//' raw2 | sort
ptyrun --raw -- mk392 -r -j2 -G two > raw3
echo "status $?"
drawn raw3
MAKEFLAGS=' --jobserver-auth=-2,-2' ptyrun --raw -- mk392 -r -j2 -G two > raw4
echo "status $?"
drawn raw4
mk392 -r -j2 -G two > raw5
drawn raw5
=== stdout
status 0
raw: nothing drawn
made aa in one
made aa in two
made bb in one
made bb in two
status 0
raw2: nothing drawn
inner done
made aa in one
made bb in one
status 0
raw3: a line drawn
status 0
raw4: nothing drawn
raw5: nothing drawn
