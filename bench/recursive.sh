#!/bin/sh
# Recursive-build benchmark: a top makefile that makes D subdirectories
# (default 16) of T targets each (default 4), each subdirectory a nested
# make with -G (GNU make: a child make with -C that shares the jobserver),
# every target's command `sleep 0.1`; mk392 -r -jJ against GNU make -r -jJ
# (J default 16) side by side (A B A B ..., medians, ratio A/B;
# bench/pairtime).
#
# usage: bench/recursive.sh BUILD_DIR
# D, T, J as above; RUNS: pairs of runs (default 9).
set -eu

build=${1:?usage: recursive.sh BUILD_DIR}
build=$(cd "$build" && pwd)
d=${D:-16}
t=${T:-4}
j=${J:-16}
runs=${RUNS:-9}
pair=$build/bench/pairtime
for f in "$build/bin/mk392" "$pair"; do
  [ -x "$f" ] || { echo "recursive.sh: $f is missing; build the tree first" >&2; exit 2; }
done
command -v make >/dev/null 2>&1 || { echo "recursive.sh: GNU make is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/recursive.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
export COPYRIGHT=VORTANE
i=1; while [ $i -le "$d" ]; do
  mkdir "d$i"
  {
    printf 'all:'
    k=1; while [ $k -le "$t" ]; do printf ' t%d' $k; k=$((k + 1)); done
    printf '\n'
    k=1; while [ $k -le "$t" ]; do printf 't%d:\n\tsleep 0.1\n' $k; k=$((k + 1)); done
  } > "d$i/sub.mk"
  i=$((i + 1))
done
# The top targets are named sN, not after their directories, which exist.
{
  printf 'all:'
  i=1; while [ $i -le "$d" ]; do printf ' s%d' $i; i=$((i + 1)); done
  printf '\n'
  i=1; while [ $i -le "$d" ]; do printf 's%d:\n\tmk392 -r -G d%d -f sub.mk\n' $i $i; i=$((i + 1)); done
} > makefile
{
  printf 'all:'
  i=1; while [ $i -le "$d" ]; do printf ' s%d' $i; i=$((i + 1)); done
  printf '\n'
  i=1; while [ $i -le "$d" ]; do printf 's%d:\n\t$(MAKE) -r -s -C d%d -f sub.mk\n' $i $i; i=$((i + 1)); done
} > gnu.mk

set -- $("$pair" -n "$runs" -w 1 "$build/bin/mk392" -r -j"$j" -- make -r -s -j"$j" -f gnu.mk)
printf '%d directories of %d targets, -j%d: mk392 %s s, GNU make %s s, ratio %s (pairs: median %s %s to %s)\n' \
  "$d" "$t" "$j" "$2" "$5" "$8" "${11}" "${12}" "${14%;}"
