#!/bin/sh
# Growth benchmark: mk392 against GNU make side by side (bench/pairtime) on
# makefile shapes that a make utility can easily handle in more than linear
# time, each at a size N and at 2N:
#   append   `L += wI`, N times                     N = 50000 100000 (also 200000)
#   include  include nesting, D files deep           D = 1000 2000
#   longcmd  one command line of K KB                K = 1024 2048
#   dryrun   -n on N out-of-date suffix-rule objects N = 10000 20000
# Every shape runs under -n, so no command starts. For each size the table
# gives both medians and the ratio mk392 / GNU make (that of the medians of
# the pairs), then the growth of each from N to 2N (2.00x is linear);
# mk392's growth is that of mk392 at 2N timed side by side with mk392 at
# N, with the ratio of the two medians beside it.
# longcmd also gives the peak resident memory and what the command costs
# in memory per byte (the growth of the peak from K to 2K over K KB); dryrun
# also gives the null build of the same tree (before its sources are
# touched), mk392's -n time over its null build (the two timed side by
# side, the null build in an up-to-date copy), and, when strace is
# installed, the stat calls per file of the -n run (strace -c -f).
#
# usage: bench/shapes.sh BUILD_DIR [SHAPE ...]     (default: all four)
# BUILD_DIR is a configured and built tree (bin/mk392, bench/pairtime,
# bench/nullbuild_gen). RUNS: pairs of runs per comparison (default 5;
# include and longcmd, whose runs are short, take four times as many, as
# do dryrun's comparisons of mk392 with itself).
# GNU make needs about a minute for one run of append at 200000, so that
# size times mk392 alone unless BIG=1.
set -eu

build=${1:?usage: shapes.sh BUILD_DIR [SHAPE ...]}
shift
[ $# -gt 0 ] || set -- append include longcmd dryrun
build=$(cd "$build" && pwd)
mk392=$build/bin/mk392
pair=$build/bench/pairtime
gen=$build/bench/nullbuild_gen
runs=${RUNS:-5}
for f in "$mk392" "$pair" "$gen"; do
  [ -x "$f" ] || { echo "shapes.sh: $f is missing; build mk392, pairtime and nullbuild_gen first" >&2; exit 2; }
done
command -v make >/dev/null 2>&1 || { echo "shapes.sh: GNU make is needed" >&2; exit 2; }
have_strace=
command -v strace >/dev/null 2>&1 && have_strace=1

work=$(mktemp -d "${TMPDIR:-/tmp}/shapes.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export COPYRIGHT=VORTANE

# mk392 and GNU make side by side on the same words after the program,
# after WARM pairs and with RUNS times PAIRS pairs:
# prints "mk392_median gnumake_median ratio"
versus() {
  warm=$1 pairs=$2
  shift 2
  set -- $("$pair" -n "$((runs * pairs))" -w "$warm" "$mk392" "$@" -- make "$@")
  echo "$2 $5 $8"
}

# mk392 alone (paired with `true`, which costs next to nothing): its median
alone() {
  set -- $("$pair" -n "$runs" -w 1 "$mk392" "$@" -- true)
  echo "$2"
}

# peak resident memory in KB of one run (needs GNU time)
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  else
    echo -
  fi
}

header() {
  printf '\n%s\n' "$1"
  printf '%10s %11s %11s %14s\n' size mk392_s gnumake_s mk392/gnumake
}

row() {
  awk -v n="$1" -v a="$2" -v b="$3" -v r="$4" \
    'BEGIN { if (b == "-") printf "%10d %11.4f %11s %14s\n", n, a, "-", "-";
             else printf "%10d %11.4f %11.4f %14.3f\n", n, a, b, r }'
}

# growth from N to 2N: mk392's from its side-by-side pair ($1), then from
# its medians at N and 2N ($2 $3), GNU make's from its medians ($4 $5)
growth() {
  awk -v g="$1" -v a1="$2" -v a2="$3" -v b1="$4" -v b2="$5" 'BEGIN {
    printf "%10s growth N to 2N: mk392 %.2fx (2N against N side by side; %.2fx from the medians above), GNU make %.2fx\n",
      "", g, a2 / a1, b2 / b1 }'
}

# makefile of N appends to one macro and one rule
appendfile() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "L += w%d\n", i; printf "all:\n\t@true\n" }' > "$2"
}

# D makefiles, each including the next and defining one macro; main.mk
# includes the first
includetree() {
  mkdir -p "$2"
  awk -v d="$1" -v dir="$2" 'BEGIN {
    for (i = 1; i <= d; i++) {
      f = dir "/inc" i ".mk"
      printf "V%d = %d\n", i, i > f
      if (i < d) printf "include inc%d.mk\n", i + 1 > f
      close(f)
    }
    printf "include inc1.mk\nall:\n\t@true\n" > (dir "/main.mk")
  }'
}

# one rule whose one command is `echo` and object names up to K KB
longfile() {
  awk -v k="$1" 'BEGIN {
    printf "all:\n\techo"
    n = 0
    for (i = 0; n < k * 1024; i++) { s = sprintf(" src/f%06d.obj", i); printf "%s", s; n += length(s) }
    printf "\n"
  }' > "$2"
}

# stat-family calls of one run, over all its threads and children
statcalls() {
  strace -c -f -o "$work/strace.out" "$@" >/dev/null 2>&1
  # columns: % time, seconds, usecs/call, calls, errors (may be empty), syscall
  awk '$NF ~ /^(stat|lstat|newfstatat|fstatat64|statx|stat64|lstat64)$/ { n += $4 } END { print n + 0 }' "$work/strace.out"
}

# the two sizes of a shape side by side: the sizes, the warm-up pairs, the
# factor of RUNS for the pairs (short runs take more, so that their medians
# hold) and a function that writes the inputs for a size, puts the words
# to run in `args`, may change into the directory to run them in, and puts
# in `at` words for mk392 that run the same from $work (the shape's
# function removes the inputs). Each size is timed against GNU make; then
# mk392 at 2N is timed against mk392 at N, side by side, which gives its
# growth from pairs that ran under the same load (a run of a few
# milliseconds next to one of GNU make's seconds drifts more).
twosizes() {
  n1=$1 n2=$2 warm=$3 pairs=$4 inputs=$5
  $inputs "$n1"
  set -- $(versus "$warm" "$pairs" $args)
  cd "$work"
  at1=$at a1=$1 b1=$2
  row "$n1" "$1" "$2" "$3"
  $inputs "$n2"
  set -- $(versus "$warm" "$pairs" $args)
  cd "$work"
  at2=$at a2=$1 b2=$2
  row "$n2" "$1" "$2" "$3"
  set -- $("$pair" -n "$((runs * 4))" -w 2 "$mk392" $at2 -- "$mk392" $at1)
  growth "$8" "$a1" "$a2" "$b1" "$b2"
}

append_inputs() {
  appendfile "$1" "$work/append$1.mk"
  args="-r -n -f $work/append$1.mk"
  at=$args
}

shape_append() {
  header "append: L += wI, N times (mk392 -r -n, make -r -n)"
  twosizes 50000 100000 1 1 append_inputs
  append_inputs 200000
  if [ "${BIG:-}" = 1 ]; then
    set -- $("$pair" -n 1 -w 0 "$mk392" -r -n -f "$work/append200000.mk" -- make -r -n -f "$work/append200000.mk")
    row 200000 "$2" "$5" "$8"
  else
    row 200000 "$(alone -r -n -f "$work/append200000.mk")" - -
  fi
  rm -f "$work"/append*.mk
}

include_inputs() {
  includetree "$1" "$work/inc$1"
  cd "$work/inc$1"
  args="-r -n -f main.mk"
  at="-G $work/inc$1 $args"
}

shape_include() {
  header "include: nesting D deep (mk392 -r -n, make -r -n)"
  twosizes 1000 2000 3 4 include_inputs
  rm -rf "$work"/inc*
}

longcmd_inputs() {
  longfile "$1" "$work/long$1.mk"
  args="-r -n -f $work/long$1.mk"
  at=$args
}

shape_longcmd() {
  header "longcmd: one command line of K KB (mk392 -r -n, make -r -n)"
  twosizes 1024 2048 3 4 longcmd_inputs
  m1=$(peak "$mk392" -r -n -f "$work/long1024.mk")
  m2=$(peak "$mk392" -r -n -f "$work/long2048.mk")
  g1=$(peak make -r -n -f "$work/long1024.mk")
  g2=$(peak make -r -n -f "$work/long2048.mk")
  awk -v m1="$m1" -v m2="$m2" -v g1="$g1" -v g2="$g2" 'BEGIN {
    if (m1 == "-") { printf "%10s peak memory: needs GNU time\n", ""; exit }
    printf "%10s peak KB at K and 2K: mk392 %d %d, GNU make %d %d\n", "", m1, m2, g1, g2
    printf "%10s memory per byte of command: mk392 %.1f, GNU make %.1f\n", "", (m2 - m1) / 1024, (g2 - g1) / 1024
  }'
  rm -f "$work"/long*.mk
}

shape_dryrun() {
  printf '\n%s\n' "dryrun: -n on N out-of-date suffix-rule objects (mk392 -r -n -f mk392.mk, make -r -n -f gnu.mk)"
  printf '%10s %11s %11s %14s %11s %11s %10s %10s\n' size mk392_s gnumake_s mk392/gnumake null_mk392 null_gnu mk392/null stat/file
  set --
  for n in 10000 20000; do
    dir=$work/tree$n
    "$gen" "$dir" "$n"
    cd "$dir"
    # the null build first, while everything is up to date
    set -- $("$pair" -n "$runs" -w 2 "$mk392" -r -f mk392.mk -- make -r -f gnu.mk)
    nullgnu=$5
    # then every source is newer than its object; a copy stays up to date,
    # so that mk392's -n is timed side by side with its null build
    cp -a "$dir" "$dir.uptodate"
    find src -name '*.c' -exec touch {} +
    set -- $("$pair" -n "$runs" -w 2 "$mk392" -r -n -f mk392.mk -- make -r -n -f gnu.mk)
    dmk=$2 dgnu=$5 dratio=$8
    set -- $("$pair" -n "$((runs * 4))" -w 2 "$mk392" -C "$dir" -r -n -f mk392.mk -- "$mk392" -C "$dir.uptodate" -r -f mk392.mk)
    nullmk=$5 dnull=$8
    stats=-
    if [ -n "$have_strace" ]; then
      stats=$(statcalls "$mk392" -r -n -f mk392.mk)
      gstats=$(statcalls make -r -n -f gnu.mk)
      stats=$(awk -v s="$stats" -v g="$gstats" -v n="$n" 'BEGIN { printf "%.2f/%.2f", s / (2 * n + 1), g / (2 * n + 1) }')
    fi
    awk -v n="$n" -v a="$dmk" -v b="$dgnu" -v r="$dratio" -v na="$nullmk" -v nb="$nullgnu" -v s="$stats" \
      -v q="$dnull" 'BEGIN { printf "%10d %11.4f %11.4f %14.3f %11.4f %11.4f %10.2f %10s\n", n, a, b, r, na, nb, q, s }'
    cd "$work"
    rm -rf "$dir.uptodate"
    eval "d$n=\"$dmk $dgnu\""
  done
  # mk392's growth side by side, as for the other shapes
  set -- $("$pair" -n "$((runs * 4))" -w 2 "$mk392" -C "$work/tree20000" -r -n -f mk392.mk -- "$mk392" -C "$work/tree10000" -r -n -f mk392.mk)
  g=$8
  rm -rf "$work/tree10000" "$work/tree20000"
  set -- $d10000 $d20000
  growth "$g" "$1" "$3" "$2" "$4"
  [ -n "$have_strace" ] && printf '%10s stat/file: stat calls of the -n run per file, mk392/GNU make\n' ""
  return 0
}

for shape in "$@"; do
  case $shape in
    append|include|longcmd|dryrun) "shape_$shape" ;;
    *) echo "shapes.sh: unknown shape $shape (append include longcmd dryrun)" >&2; exit 2 ;;
  esac
done
