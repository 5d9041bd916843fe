mk392 --compdb > compile_commands.json gives the compile database of
blinky's three C sources, as an editor's clangd picks it up: plain and
with DEBUG=1 (which adds -DDEBUG). When clangd is installed, clangd
--check finds every source clean with it: no diagnostic about the
arguments and no error; without clangd the check is skipped (and the
same lines are printed).

The case copies examples/blinky from the source tree (see blinky.t).
=== env
EXAMPLE=@BIN@/../../examples/blinky
=== run
cp -R "$EXAMPLE/." . || exit 1
check() {
  for source in main.c led.c timer.c; do
    if command -v clangd >/dev/null 2>&1; then
      clangd --check="$source" >clangd.log 2>&1 || { echo "$source: clangd failed"; cat clangd.log; }
      grep -q 'Compile command from CDB is' clangd.log || echo "$source: not from the database"
      grep -e 'E\[' -e '\[drv_' clangd.log
    fi
    echo "$source: checked"
  done
}
mk392 --compdb > compile_commands.json; echo "status $?"
cat compile_commands.json
check
mk392 --compdb DEBUG=1 > compile_commands.json; echo "status $?"
grep -c '"-DDEBUG"' compile_commands.json
check
=== stdout
status 0
[
{"directory": "@WORK@", "file": "main.c", "arguments": ["clang", "-xc", "-c", "main.c"]},
{"directory": "@WORK@", "file": "led.c", "arguments": ["clang", "-xc", "-c", "led.c"]},
{"directory": "@WORK@", "file": "timer.c", "arguments": ["clang", "-xc", "-c", "timer.c"]}
]
main.c: checked
led.c: checked
timer.c: checked
status 0
3
main.c: checked
led.c: checked
timer.c: checked
