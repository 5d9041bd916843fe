#!/bin/sh
# Null-build benchmark: mk392 against GNU make (make -r), ninja and bmake
# when they are installed, and the stat floor (statfloor: the same stat
# calls one after another), on trees of N objects that are all up to date.
#
# usage: bench/nullbuild.sh BUILD_DIR [N ...]     (default N: 1000 10000 50000 100000)
# BUILD_DIR is a configured and built tree (bin/mk392, bench/nullbuild_gen,
# bench/pairtime, bench/statfloor). mk392 runs side by side with each other
# tool in turn (A B B A ...), and each ratio is that of the medians of its
# pairs. RUNS: pairs of runs per comparison (default 5); MK392_OTHER:
# another mk392 binary (say, an earlier build) timed against this one.
set -eu

build=${1:?usage: nullbuild.sh BUILD_DIR [N ...]}
shift
[ $# -gt 0 ] || set -- 1000 10000 50000 100000
build=$(cd "$build" && pwd)
mk392=$build/bin/mk392
gen=$build/bench/nullbuild_gen
pair=$build/bench/pairtime
floor=$build/bench/statfloor
runs=${RUNS:-5}
for f in "$mk392" "$gen" "$pair" "$floor"; do
  [ -x "$f" ] || { echo "nullbuild.sh: $f is missing; build mk392, nullbuild_gen, pairtime and statfloor first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nullbuild.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export COPYRIGHT=VORTANE

# ninja keeps a log of the commands it ran and counts an output without an
# entry as out of date, so its tree is built once first, with a cc392 that
# does nothing, before its null builds are timed.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cc392"
chmod +x "$work/bin/cc392"
have_ninja=
command -v ninja >/dev/null 2>&1 && have_ninja=1
have_bmake=
command -v bmake >/dev/null 2>&1 && have_bmake=1

# peak resident memory in KB (needs GNU time)
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  else
    echo -
  fi
}

printf '%8s  %-9s %9s %12s %10s %10s\n' N tool wall_s mk392/tool us/object peak_KB
for n in "$@"; do
  dir=$work/n$n
  "$gen" "$dir" "$n"
  cd "$dir"
  [ -z "$have_ninja" ] || PATH=$work/bin:$PATH ninja -j 64 -f build.ninja >/dev/null
  # one comparison: the medians of mk392 and of the other command, side by
  # side; prints the other's median and the ratio mk392 / other
  versus() {
    set -- $("$pair" -n "$runs" "$mk392" -r -f mk392.mk -- "$@")
    echo "$2 $5 $8"
  }
  report() {
    awk -v n="$n" -v tool="$1" -v t="$2" -v r="$3" -v kb="$4" \
      'BEGIN { printf "%8d  %-9s %9.4f %12s %10.2f %10s\n", n, tool, t, r, t * 1e6 / n, kb }'
  }
  set -- $(versus make -r -f gnu.mk)
  report mk392 "$1" "" "$(peak "$mk392" -r -f mk392.mk)"
  report gnumake "$2" "$3" "$(peak make -r -f gnu.mk)"
  summary="mk392 / GNU make = $3"
  if [ -n "$have_ninja" ]; then
    set -- $(versus ninja -f build.ninja)
    report ninja "$2" "$3" "$(peak ninja -f build.ninja)"
    summary="$summary, / ninja = $3"
  fi
  if [ -n "$have_bmake" ]; then
    set -- $(versus bmake -r -f gnu.mk)
    report bmake "$2" "$3" "$(peak bmake -r -f gnu.mk)"
  fi
  set -- $(versus "$floor" names.txt)
  report statfloor "$2" "$3" "$(peak "$floor" names.txt)"
  summary="$summary, / stat floor = $3"
  if [ -n "${MK392_OTHER:-}" ]; then
    set -- $(versus "$MK392_OTHER" -r -f mk392.mk)
    report other "$2" "$3" "$(peak "$MK392_OTHER" -r -f mk392.mk)"
  fi
  printf '%8s  %s\n' "" "$summary"
  cd "$work"
  rm -rf "$dir"
done
