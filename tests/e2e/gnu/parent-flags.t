GNU make 4.3 as the parent of mk392 (`+mk392 -G fw` in a recipe), run
with each of its flags that mk392 does not share or that mean something
else to it: none stops mk392 or changes its build. -O (--output-sync),
-l4, -L, --warn-undefined-variables and GNU's -r and -R (no built-in
rules and variables, also as `MAKEFLAGS += -rR` in the top makefile)
have no effect: mk392 still reads its rules file and makes main.obj
from main.c. -w and -C (GNU make then passes w) print mk392's directory
lines and leave its standard error where it was; --no-print-directory
prints none. The shared ones take effect: -k, -i, -s, -n, -e, -B, -t,
-q, -j. The MAKEFLAGS that GNU make passes is shown after "passes"
(the jobserver word as JS).
=== needs make
=== file gnu.mk
.PHONY: all
all:
	+@echo "GNU make passes [$$MAKEFLAGS]" | sed 's/--jobserver-auth=[^] ]*/JS/'; \
	  $(MK392) -G fw >out.txt 2>err.txt; echo "mk392 status $$?"; \
	  sed 's/^/  out: /; s/--jobserver-auth=[^] ]*/JS/' out.txt; sed 's/^/  err: /' err.txt; \
	  rm -f fw/main.obj fw/done fw/bad out.txt err.txt
=== file norules.mk
MAKEFLAGS += -rR
include gnu.mk
=== file fw/makefile
done: main.obj bad
	@echo "done, MAKEFLAGS [$(MAKEFLAGS)]"
	@touch done
bad:
	@echo failing >&2; exit 1
=== file fw/main.c
int main(void) { return 0; }
=== run
WORKDIR=$(pwd)
export MK392=$(command -v mk392)
G="-f gnu.mk"
for flags in "$G" "$G -O" "$G --output-sync=target" "$G -l4" "$G -L" \
    "$G --warn-undefined-variables" "$G -r" "$G -R" "-f norules.mk" "$G -C $WORKDIR" "$G -w" \
    "$G -w --no-print-directory" "$G -k" "$G -i" "$G -s" "$G -e" "$G -B" "$G -n" "$G -t" \
    "$G -q" "$G -j2 -k"; do
  echo "== make $flags"
  make $flags 2>&1 | grep -v '^make\(\[[0-9]\]\)\?: \(Entering\|Leaving\)'
done
=== stdout
== make -f gnu.mk
GNU make passes []
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -O
GNU make passes [ -Otarget]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk --output-sync=target
GNU make passes [ -Otarget]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -l4
GNU make passes [ -l4]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -L
GNU make passes [L]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk --warn-undefined-variables
GNU make passes [ --warn-undefined-variables]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -r
GNU make passes [r]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -R
GNU make passes [rR]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f norules.mk
GNU make passes [rR]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -C @WORK@
GNU make passes [w]
mk392 status 1
  out: mk392[1]: Entering directory '@WORK@/fw'
  out: cc392 -c -o main.obj main.c
  out: mk392[1]: Leaving directory '@WORK@/fw'
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -w
GNU make passes [w]
mk392 status 1
  out: mk392[1]: Entering directory '@WORK@/fw'
  out: cc392 -c -o main.obj main.c
  out: mk392[1]: Leaving directory '@WORK@/fw'
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -w --no-print-directory
GNU make passes [ --no-print-directory]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -k
GNU make passes [k]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  out: done, MAKEFLAGS [k ]
  err: failing
  err: mk392: *** Error code 1 (ignored)
== make -f gnu.mk -i
GNU make passes [i]
mk392 status 0
  out: cc392 -c -o main.obj main.c
  out: done, MAKEFLAGS [i ]
  err: failing
  err: mk392: *** Error code 1 (ignored)
== make -f gnu.mk -s
GNU make passes [s]
mk392 status 1
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -e
GNU make passes [e]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -B
GNU make passes [B]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  err: failing
  err: mk392: *** Error code 1.
== make -f gnu.mk -n
echo "GNU make passes [$MAKEFLAGS]" | sed 's/--jobserver-auth=[^] ]*/JS/'; \
  @BIN@/mk392 -G fw >out.txt 2>err.txt; echo "mk392 status $?"; \
  sed 's/^/  out: /; s/--jobserver-auth=[^] ]*/JS/' out.txt; sed 's/^/  err: /' err.txt; \
  rm -f fw/main.obj fw/done fw/bad out.txt err.txt
GNU make passes [n]
mk392 status 0
  out: cc392 -c -o main.obj main.c
  out: echo failing >&2; exit 1
  out: echo "done, MAKEFLAGS [n ]"
  out: touch done
== make -f gnu.mk -t
GNU make passes [t]
mk392 status 0
  out: touch main.obj
  out: touch bad
  out: touch done
== make -f gnu.mk -q
GNU make passes [q]
mk392 status 1
== make -f gnu.mk -j2 -k
GNU make passes [k -j2 JS]
mk392 status 1
  out: cc392 -c -o main.obj main.c
  out: done, MAKEFLAGS [k -j2 JS ]
  err: failing
  err: mk392: *** Error code 1 (ignored)
