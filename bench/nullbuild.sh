#!/bin/sh
# Null-build benchmark: mk392 against GNU make (make -r) and, when it is
# installed, bmake, on trees of N objects that are all up to date.
#
# usage: bench/nullbuild.sh BUILD_DIR [N ...]     (default N: 1000 10000 50000)
# BUILD_DIR is a configured and built tree (bin/mk392, bench/nullbuild_gen,
# bench/pairtime). mk392 and GNU make run side by side (A B A B ...), and
# the ratio is that of their medians. RUNS: pairs of runs per size
# (default 5); MK392_OTHER: another mk392 binary (say, an earlier build)
# timed on the same trees, against this one.
set -eu

build=${1:?usage: nullbuild.sh BUILD_DIR [N ...]}
shift
[ $# -gt 0 ] || set -- 1000 10000 50000
build=$(cd "$build" && pwd)
mk392=$build/bin/mk392
gen=$build/bench/nullbuild_gen
pair=$build/bench/pairtime
runs=${RUNS:-5}
for f in "$mk392" "$gen" "$pair"; do
  [ -x "$f" ] || { echo "nullbuild.sh: $f is missing; build mk392 and nullbuild_gen first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nullbuild.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export COPYRIGHT=VORTANE

now_ns() { date +%s%N; }

# median wall time of $runs runs, in seconds with three decimals (the
# median, not the best: on a shared machine the best run is luck)
median() {
  times=
  i=0
  while [ $i -lt "$runs" ]; do
    t0=$(now_ns)
    "$@" >/dev/null 2>&1 || { echo "nullbuild.sh: '$*' failed" >&2; exit 1; }
    t1=$(now_ns)
    times="$times $((t1 - t0))"
    i=$((i + 1))
  done
  echo $times | tr ' ' '\n' | sort -n |
    awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}

# peak resident memory in KB (needs GNU time)
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  else
    echo -
  fi
}

have_bmake=
command -v bmake >/dev/null 2>&1 && have_bmake=1

printf '%8s  %-8s %9s %9s %10s %12s\n' N tool wall_s ratio us/object peak_KB
for n in "$@"; do
  dir=$work/n$n
  "$gen" "$dir" "$n"
  cd "$dir"
  # side by side: "A <s> s  B <s> s  A/B <ratio> ..."
  set -- $("$pair" -n "$runs" "$mk392" -r -f mk392.mk -- make -r -f gnu.mk)
  mk=$2
  gnu=$5
  shift $#
  report() {
    awk -v n="$n" -v tool="$1" -v t="$2" -v base="$mk" -v kb="$3" \
      'BEGIN { printf "%8d  %-8s %9.3f %9.2f %10.2f %12s\n", n, tool, t, t / base, t * 1e6 / n, kb }'
  }
  report mk392 "$mk" "$(peak "$mk392" -r -f mk392.mk)"
  report gnumake "$gnu" "$(peak make -r -f gnu.mk)"
  if [ -n "${MK392_OTHER:-}" ]; then
    set -- $("$pair" -n "$runs" "$MK392_OTHER" -r -f mk392.mk -- "$mk392" -r -f mk392.mk)
    other=$(awk -v a="$2" -v b="$5" -v m="$mk" 'BEGIN { printf "%.4f", m * a / b }')
    shift $#
    report other "$other" "$(peak "$MK392_OTHER" -r -f mk392.mk)"
  fi
  if [ -n "$have_bmake" ]; then
    bm=$(median bmake -r -f gnu.mk)
    report bmake "$bm" "$(peak bmake -r -f gnu.mk)"
  fi
  awk -v a="$mk" -v b="$gnu" 'BEGIN { printf "%8s  mk392 / GNU make = %.2f\n", "", a / b }'
  cd "$work"
  rm -rf "$dir"
done
