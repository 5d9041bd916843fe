#!/bin/sh
# Parallel-build benchmark: N targets (default 400) whose command is
# `sleep 0.02`, built from scratch by mk392 -r -jJ and GNU make -r -jJ
# side by side (A B A B ..., medians, ratio A/B; bench/pairtime), for each
# J given (default 1 4 15), then the speed-up of each tool from the first J
# to the last.
#
# usage: bench/parallel.sh BUILD_DIR [J ...]
# N: targets (default 400); RUNS: pairs of runs per J (default 5; the
# serial runs take about 8 s each).
set -eu

build=${1:?usage: parallel.sh BUILD_DIR [J ...]}
shift
[ $# -gt 0 ] || set -- 1 4 15
build=$(cd "$build" && pwd)
n=${N:-400}
runs=${RUNS:-5}
pair=$build/bench/pairtime
for f in "$build/bin/mk392" "$pair"; do
  [ -x "$f" ] || { echo "parallel.sh: $f is missing; build the tree first" >&2; exit 2; }
done
command -v make >/dev/null 2>&1 || { echo "parallel.sh: GNU make is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/parallel.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
export COPYRIGHT=VORTANE
{
  printf 'all:'
  i=0; while [ $i -lt "$n" ]; do printf ' t%d' $i; i=$((i + 1)); done
  printf '\n'
  i=0; while [ $i -lt "$n" ]; do printf 't%d:\n\tsleep 0.02\n' $i; i=$((i + 1)); done
} > makefile

printf '%6s %10s %10s %8s\n' J mk392_s make_s ratio
first_mk= first_gnu=
for j in "$@"; do
  set -- $("$pair" -n "$runs" -w 1 "$build/bin/mk392" -r -j"$j" -- make -r -j"$j")
  printf '%6s %10s %10s %8s\n' "$j" "$2" "$5" "$8"
  last_mk=$2 last_gnu=$5
  [ -n "$first_mk" ] || { first_mk=$2; first_gnu=$5; }
done
awk -v a="$first_mk" -v b="$last_mk" -v c="$first_gnu" -v d="$last_gnu" \
  'BEGIN { printf "speed-up from the first J to the last: mk392 %.1fx, GNU make %.1fx\n", a / b, c / d }'
