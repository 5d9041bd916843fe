--targets of the blinky example lists the targets of its rules and, after
them, the objects its suffix rules make (main.obj, led.obj and timer.obj
from their C sources, startup.obj from startup.src, vectors.obj from
vectors.asm), so bash completes them too.

The case copies examples/blinky from the source tree (see blinky.t).
=== env
EXAMPLE=@BIN@/../../examples/blinky
COMPLETIONS=@BIN@/../share/bash-completion/completions
=== file complete.bash
. "$COMPLETIONS/mk392"
try() {
  local registered func
  registered=$(complete -p "$1") && func=${registered#*-F } && func=${func%% *}
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "[$*]" $(printf '%s\n' "${COMPREPLY[@]}" | sort)
}
cd blinky
try mk392 s
try mk392 -n v
=== run
mkdir blinky && cp -R "$EXAMPLE/." blinky || exit 1
(cd blinky && mk392 --targets)
echo "status $?"
bash --norc --noprofile complete.bash
=== stdout
blinky.hex
blinky.out
clean
main.obj
led.obj
timer.obj
startup.obj
vectors.obj
status 0
[mk392 s] startup.obj
[mk392 -n v] vectors.obj
