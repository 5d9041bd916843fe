#!/bin/sh
# Null-build benchmark: mk392 against GNU make (make -r), ninja and bmake
# when they are installed, and the stat floor (statfloor: the same stat
# calls one after another), on trees of N objects that are all up to date.
#
# usage: bench/nullbuild.sh BUILD_DIR [N ...]     (default N: 1000 10000 50000 100000)
#        bench/nullbuild.sh --keepstate BUILD_DIR [N ...]     (default N: 10000)
#
# --keepstate times the null build of mk392 with .KEEPSTATE side by side
# with the same null build without it. The state is filled first by a
# build of the tree (-j, with a cc392 that only reports what each object
# was made from: its source, and HEADERS headers that every source
# includes, default 0: the tree is the same as the plain null build's),
# so every target is known and nothing runs in the null builds timed.
# HEADERS=10 is closer to a firmware tree, whose objects each include a
# handful of the same headers. After the timing one header is touched
# without a change (HEADERS > 0): the run after that must start no
# command, and the count of commands it started is printed. With
# MK392_OTHER the null build with .KEEPSTATE of this mk392 is also timed
# side by side with that of the other binary, on a copy of the tree whose
# state the other one filled.
# BUILD_DIR is a configured and built tree (bin/mk392, bench/nullbuild_gen,
# bench/pairtime, bench/statfloor). mk392 runs side by side with each other
# tool in turn (A B B A ...), and each ratio is that of the medians of its
# pairs. RUNS: pairs of runs per comparison (default 5); MK392_OTHER:
# another mk392 binary (say, an earlier build) timed against this one.
set -eu

mode=tools
if [ "${1:-}" = --keepstate ]; then
  mode=keepstate
  shift
fi
build=${1:?usage: nullbuild.sh [--keepstate] BUILD_DIR [N ...]}
shift
if [ $# -eq 0 ]; then
  if [ $mode = keepstate ]; then set -- 10000; else set -- 1000 10000 50000 100000; fi
fi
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

# The state's null build against the plain one, for each N.
if [ $mode = keepstate ]; then
  mkdir "$work/report"
  cat > "$work/report/cc392" <<'EOF'
#!/bin/sh
# Reports "OUTPUT: SOURCE HEADERS" as the compiler does, and makes nothing;
# counts its calls in $BENCH_COUNT when that is set.
[ -z "${BENCH_COUNT:-}" ] || echo x >> "$BENCH_COUNT"
out=; src=
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift ;;
    -*) ;;
    *) src=$1 ;;
  esac
  shift
done
if [ -n "${MK392_DEPFILE:-}" ] && [ -n "$out" ]; then
  echo "$out: $src $BENCH_HEADERS" >>"$MK392_DEPFILE"
fi
exit 0
EOF
  chmod +x "$work/report/cc392"
  headers=${HEADERS:-0}
  BENCH_HEADERS=
  h=0
  while [ $h -lt "$headers" ]; do BENCH_HEADERS="$BENCH_HEADERS inc/h$h.h"; h=$((h + 1)); done
  export BENCH_HEADERS
  echo "each object reports its source and $headers headers"
  printf '%8s  %14s  %14s  %10s\n' N keepstate_s plain_s ratio
  for n in "$@"; do
    dir=$work/n$n
    "$gen" "$dir" "$n"
    cd "$dir"
    mkdir inc
    for f in $BENCH_HEADERS; do : > "$f"; done
    [ -z "$BENCH_HEADERS" ] || touch -r src/f000000.c $BENCH_HEADERS
    { echo ".KEEPSTATE:"; cat mk392.mk; } > keep.mk
    PATH=$work/report:$PATH "$mk392" -r -j "$(getconf _NPROCESSORS_ONLN)" -f keep.mk >/dev/null
    # The objects and the program were made again by that build (the state
    # knew none of them): their times go back after the sources' and the
    # headers', as the tree had them.
    find src -name '*.obj' -exec touch -d '-24 hours' {} +
    touch -d '-1 hour' prog
    # The first run after that finds the objects' times changed and their
    # bytes the same, and keeps the new times: it is not timed.
    PATH=$work/report:$PATH "$mk392" -r -f keep.mk >/dev/null
    if [ -n "${MK392_OTHER:-}" ]; then
      rm -rf "$dir.other"
      cp -a "$dir" "$dir.other"
      rm -f "$dir.other/.mk392.state"
      (cd "$dir.other" && PATH=$work/report:$PATH "$MK392_OTHER" -r -j "$(getconf _NPROCESSORS_ONLN)" -f keep.mk >/dev/null &&
        find src -name '*.obj' -exec touch -d '-24 hours' {} + && touch -d '-1 hour' prog &&
        PATH=$work/report:$PATH "$MK392_OTHER" -r -f keep.mk >/dev/null)
    fi
    # What that wrote reaches the disk before the timing, not during it.
    sync
    set -- $("$pair" -n "$runs" "$mk392" -r -f keep.mk -- "$mk392" -r -f mk392.mk)
    printf '%8d  %14s  %14s  %10s\n' "$n" "$2" "$5" "$8"
    echo "          (ratios of the pairs: median ${11} ${12} ${13} ${14})"
    if [ -n "${MK392_OTHER:-}" ]; then
      set -- $("$pair" -n "$runs" "$mk392" -r -f keep.mk -- "$MK392_OTHER" -r -C "$dir.other" -f keep.mk)
      printf '%8s  this %s, other %s (with .KEEPSTATE): ratio %s\n' "" "$2" "$5" "$8"
      rm -rf "$dir.other"
    fi
    if [ -n "$BENCH_HEADERS" ]; then
      set -- $BENCH_HEADERS
      touch "$1"
      : > "$work/count"
      BENCH_COUNT=$work/count PATH=$work/report:$PATH "$mk392" -r -f keep.mk >/dev/null
      printf '%8s  after touching %s without a change: %d commands\n' "" "$1" "$(wc -l < "$work/count")"
    fi
    cd "$work"
    rm -rf "$dir"
  done
  exit 0
fi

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
