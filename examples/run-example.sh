#!/bin/sh
# run-example.sh: builds the blinky example with mk392 and cc392 and shows
# what happens on the way.
#
# It builds the project first when needed (cmake --preset default), copies
# examples/blinky into a fresh scratch directory and runs mk392 there, with
# build/bin (mk392, cc392) and build/simbin (the simulated phase programs
# m392, c392, a392, l392 and the formatters) first on PATH. The scratch
# directory is left for you to look at; its path is printed at the end.
#
# TOOL392_BUILD_DIR=DIR uses the programs of an existing build tree DIR
# instead (DIR/bin, DIR/simbin); nothing is built then.
set -eu

examples=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$examples")

step() {
  printf '\n=== %s\n' "$*"
}

if [ -n "${TOOL392_BUILD_DIR:-}" ]; then
  build=$(cd "$TOOL392_BUILD_DIR" && pwd)
else
  build=$top/build
  step "Building mk392, cc392 and the simulated toolchain"
  log=$(mktemp "${TMPDIR:-/tmp}/blinky-build.XXXXXX")
  if ! (cd "$top" &&
        { [ -f build/CMakeCache.txt ] || cmake --preset default; } &&
        cmake --build --preset default) >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run-example.sh: the build failed; the full log is $log" >&2
    exit 1
  fi
  rm -f "$log"
  echo "done: $build/bin holds mk392 and cc392"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/blinky.XXXXXX")
cp -R "$examples/blinky/." "$work/"
PATH=$build/bin:$build/simbin:$PATH
export PATH
cd "$work"

step "The project in $work"
ls
echo
echo "makefile   what is built from what (read it first)"
echo "config.mk  settings shared by makefiles: memory model, output format"

step "First build: mk392 VERBOSE=1"
echo "(mk392 echoes each command; cc392 -v shows each phase as a '+' line)"
echo
mk392 VERBOSE=1

step "Second build: mk392"
echo "(everything is up to date, so nothing runs and nothing is printed)"
mk392
echo "mk392 ended with status $?"

step "Change one source, then mk392 -n: what would run"
# File times have whole seconds: wait for the next one, so the change is newer.
sleep 1
echo "/* changed */" >> led.c
mk392 -n

step "And build it: only led.obj, the link and the HEX file are made again"
mk392

step "Change a header, board.h, that every C source includes: mk392 -d"
echo "(no rule names board.h: cc392 reported it when it compiled each source,"
echo "and mk392 keeps that in .mk392.state; -d says why each object is made)"
echo
sleep 1
echo "/* changed */" >> board.h
mk392 -d

step "Build for the debugger: mk392 DEBUG=1"
echo "(the compile and link lines change, so the objects and the link are"
echo "made again; the assembler sources get DEBUG too)"
echo
# A new second again, so that the new blinky.out is newer than blinky.hex.
sleep 1
mk392 DEBUG=1

step "And back: mk392"
echo "(the lines change back, so the same targets are made once more)"
echo
sleep 1
mk392

step "Done"
echo "The Intel HEX file:"
echo "$work/blinky.hex"
