#!/bin/sh
# Scheduling and query benchmark: mk392 side by side (bench/pairtime) with
# GNU make, ninja and a lower bound, on four shapes:
#   dags     the graphs of dag_gen (wide: 200 jobs and a chain of 20 listed
#            last; random: 300 jobs with long chains) at -j4 and -j8,
#            against GNU make at the same -j and against the lower bound
#            max(critical path, total work / N) that dag_gen prints
#   queries  --graph, --targets and --compdb on the null-build tree of
#            10000 and 50000 objects, against ninja -t graph, -t targets
#            and -t compdb on the same tree, and mk392's null build
#   suffix   a null build through 100 suffix rules, each object's source
#            under one of them, 5000 and 10000 objects, against GNU make;
#            the growth from N to 2N, and the stat calls and threads of a
#            run (strace, when installed)
#   chain    a chain of N rules, each needing the next, 50000 and 100000
#            deep (GNU make runs out of stack there): the growth from N to
#            2N and the peak memory per level
# For each row: the medians, their ratio (below 1: mk392 is faster) and for
# dags the ratio to the bound.
#
# usage: bench/sched.sh BUILD_DIR [SHAPE ...]     (default: all four)
# BUILD_DIR is a configured and built tree (bin/mk392, bench/pairtime,
# bench/nullbuild_gen, bench/dag_gen). RUNS: pairs per comparison
# (default 5; the dags take RUNS / 2, at least 3: a run takes seconds).
set -eu

build=${1:?usage: sched.sh BUILD_DIR [SHAPE ...]}
shift
[ $# -gt 0 ] || set -- dags queries suffix chain
build=$(cd "$build" && pwd)
mk392=$build/bin/mk392
pair=$build/bench/pairtime
gen=$build/bench/nullbuild_gen
dag=$build/bench/dag_gen
runs=${RUNS:-5}
for f in "$mk392" "$pair" "$gen" "$dag"; do
  [ -x "$f" ] || { echo "sched.sh: $f is missing; build mk392, pairtime, nullbuild_gen and dag_gen first" >&2; exit 2; }
done
command -v make >/dev/null 2>&1 || { echo "sched.sh: GNU make is needed" >&2; exit 2; }
have_ninja=
command -v ninja >/dev/null 2>&1 && have_ninja=1
have_strace=
command -v strace >/dev/null 2>&1 && have_strace=1

work=$(mktemp -d "${TMPDIR:-/tmp}/sched.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export COPYRIGHT=VORTANE

# A against B side by side: "A_median B_median ratio"
pairs() {
  n=$1 w=$2
  shift 2
  set -- $("$pair" -n "$n" -w "$w" "$@")
  echo "$2 $5 $8"
}

# peak resident memory in KB of one run (needs GNU time)
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  else
    echo -
  fi
}

shape_dags() {
  printf '\n%s\n' "dags: every job made (mk392 -r -jN, make -r -jN); bound = max(critical path, work / N)"
  printf '%8s %3s %8s %9s %11s %14s %12s\n' dag -j bound_s mk392_s gnumake_s mk392/gnumake mk392/bound
  n=$(( runs / 2 )); [ "$n" -ge 3 ] || n=3
  for shape in wide random; do
    mkdir -p "$work/$shape"
    set -- $("$dag" "$work/$shape" "$shape")
    b4=$3 b8=$4
    for j in 4 8; do
      eval "b=\$b$j"
      set -- $(pairs "$n" 1 "$mk392" -C "$work/$shape" -r -j"$j" -- make -C "$work/$shape" -r -j"$j")
      awk -v d="$shape" -v j="$j" -v b="$b" -v a="$1" -v g="$2" -v r="$3" 'BEGIN {
        printf "%8s %3d %8.3f %9.3f %11.3f %14.3f %12.3f\n", d, j, b, a, g, r, a / b }'
    done
  done
}

shape_queries() {
  printf '\n%s\n' "queries: mk392 -r -f mk392.mk --graph/--targets/--compdb against ninja -t graph/targets/compdb"
  printf '%8s %10s %9s %9s %12s %11s %12s\n' size query mk392_s ninja_s mk392/ninja null_s query/null
  for n in 10000 50000; do
    dir=$work/tree$n
    "$gen" "$dir" "$n"
    for q in graph targets compdb; do
      if [ -n "$have_ninja" ]; then
        set -- $(pairs "$runs" 2 "$mk392" -C "$dir" -r -f mk392.mk --$q -- ninja -C "$dir" -f build.ninja -t $q)
      else
        set -- $(pairs "$runs" 2 "$mk392" -C "$dir" -r -f mk392.mk --$q -- true) ; set -- "$1" - -
      fi
      qa=$1 qn=$2 qr=$3
      set -- $(pairs "$runs" 2 "$mk392" -C "$dir" -r -f mk392.mk --$q -- "$mk392" -C "$dir" -r -f mk392.mk)
      awk -v n="$n" -v q="$q" -v a="$qa" -v b="$qn" -v r="$qr" -v nb="$2" -v rn="$3" 'BEGIN {
        printf "%8d %10s %9.4f %9s %12s %11.4f %12.2f\n", n, "--" q, a, b, r, nb, rn }'
    done
    rm -rf "$dir"
  done
}

# N objects, each made by one of 100 suffix rules: the source of object I
# has the suffix .sK, K = I mod 100, so a search tries 50 suffixes on the
# average. Sources are old, objects newer, the program newest.
suffixtree() {
  n=$1 dir=$2
  mkdir -p "$dir/src"
  awk -v n="$n" -v dir="$dir" 'BEGIN {
    m = dir "/makefile"
    printf ".SUFFIXES:\n.SUFFIXES:" > m
    for (k = 0; k < 100; k++) printf " .s%d", k > m
    printf " .obj\n" > m
    for (k = 0; k < 100; k++) printf ".s%d.obj:\n\tcp $< $@\n", k > m
    printf "OBJS =" > m
    for (i = 0; i < n; i++) printf " \\\n\tsrc/f%d.obj", i > m
    printf "\nprog: $(OBJS)\n\tcat $(OBJS) > prog\n" > m
    close(m)
    for (i = 0; i < n; i++) print "src/f" i ".s" (i % 100) > (dir "/sources")
    for (i = 0; i < n; i++) print "src/f" i ".obj" > (dir "/objects")
  }'
  (cd "$dir" && xargs touch -d '2 days ago' < sources && xargs touch -d '1 day ago' < objects &&
     touch prog)
}

# stat-family calls and threads made by one run (strace -f)
syscalls() {
  strace -c -f -o "$work/strace.out" "$@" >/dev/null 2>&1
  awk '$NF ~ /^(stat|lstat|newfstatat|fstatat64|statx|stat64|lstat64)$/ { s += $4 }
       $NF ~ /^(clone|clone3)$/ { t += $4 } END { printf "%d %d\n", s, t }' "$work/strace.out"
}

shape_suffix() {
  printf '\n%s\n' "suffix: null build through 100 suffix rules (mk392 -r, make -r)"
  printf '%8s %9s %11s %14s %10s %10s\n' size mk392_s gnumake_s mk392/gnumake stats threads
  for n in 5000 10000; do
    suffixtree "$n" "$work/suf$n"
    set -- $(pairs "$runs" 2 "$mk392" -C "$work/suf$n" -r -- make -C "$work/suf$n" -r)
    a=$1 g=$2 r=$3
    eval "sa$n=$a sg$n=$g"
    st="- -"
    [ -z "$have_strace" ] || st=$(syscalls "$mk392" -C "$work/suf$n" -r)
    set -- $st
    printf '%8d %9.4f %11.4f %14.3f %10s %10s\n' "$n" "$a" "$g" "$r" "$1" "$2"
  done
  set -- $(pairs "$((runs * 2))" 2 "$mk392" -C "$work/suf10000" -r -- "$mk392" -C "$work/suf5000" -r)
  awk -v g="$3" -v a1="$sa5000" -v a2="$sa10000" -v b1="$sg5000" -v b2="$sg10000" 'BEGIN {
    printf "%8s growth N to 2N: mk392 %.2fx (side by side; %.2fx from the medians), GNU make %.2fx\n", "", g, a2 / a1, b2 / b1 }'
  rm -rf "$work"/suf*
}

# a chain of N rules: cI needs cI+1, the last one needs the file leaf
chainfile() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n - 1; i++) printf "c%d: c%d\n", i, i + 1;
                         printf "c%d: leaf\n", n - 1 }' > "$2"
}

shape_chain() {
  # GNU make recurses along the chain and runs out of stack at these depths,
  # so mk392 is timed against itself
  printf '\n%s\n' "chain: N rules, each needing the next (mk392 -r -f; GNU make overflows its stack)"
  printf '%8s %9s %10s\n' depth mk392_s peak_KB
  touch "$work/leaf"
  for n in 50000 100000; do
    chainfile "$n" "$work/chain$n.mk"
  done
  set -- $(pairs "$((runs * 2))" 1 "$mk392" -C "$work" -r -f chain100000.mk -- "$mk392" -C "$work" -r -f chain50000.mk)
  a2=$1 a1=$2 g=$3
  m1=$(peak "$mk392" -C "$work" -r -f chain50000.mk)
  m2=$(peak "$mk392" -C "$work" -r -f chain100000.mk)
  printf '%8d %9.4f %10s\n' 50000 "$a1" "$m1"
  printf '%8d %9.4f %10s\n' 100000 "$a2" "$m2"
  awk -v g="$g" -v m1="$m1" -v m2="$m2" 'BEGIN {
    printf "%8s growth N to 2N: mk392 %.2fx (side by side)\n", "", g
    if (m1 != "-") printf "%8s memory per level: %.0f bytes\n", "", (m2 - m1) * 1024 / 50000 }'
  rm -f "$work"/chain*.mk
}

for shape in "$@"; do
  case $shape in
    dags|queries|suffix|chain) "shape_$shape" ;;
    *) echo "sched.sh: unknown shape $shape (dags queries suffix chain)" >&2; exit 2 ;;
  esac
done
