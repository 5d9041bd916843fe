#!/bin/sh
# Result cache benchmark: a tree of N C sources (default 2000) compiled by
# gcc -O2, each reporting what it read through its depfile (gcc -MD -MF
# $(MK392_DEPFILE)), four headers shared by all, one link. Every build is
# a fresh clone: no objects, no program, no state. Side by side (A B A B
# ..., bench/pairtime, RUNS pairs, default 3), medians and the ratio A/B:
#
#   warm/full     mk392 -jJ with a warm local cache, filled by a clone at
#                 another path, against the full build without a cache
#   remote/full   the same with a warm nginx (WebDAV) cache, when nginx is
#                 installed
#   warm/ccache   mk392 with the warm local cache against GNU make -jJ
#                 driving gcc through a warm ccache, when ccache is there
#   miss/none     mk392 with an empty cache (a new directory each run, every
#                 result stored) against the build without a cache: the
#                 cost of a miss
#
# and the hit rates of the warm builds (mk392 --cache-stats, ccache -s).
#
# usage: bench/cache.sh BUILD_DIR
# N: sources (default 2000); J: jobs (default 15); RUNS: pairs (default 3);
# ROWS: the pairs to time (default "warm remote ccache miss").
set -eu

build=${1:?usage: cache.sh BUILD_DIR}
build=$(cd "$build" && pwd)
n=${N:-2000}
j=${J:-15}
runs=${RUNS:-3}
rows=${ROWS:-warm remote ccache miss}
wants() { case " $rows " in *" $1 "*) return 0 ;; esac; return 1; }
pair=$build/bench/pairtime
mk=$build/bin/mk392
for f in "$mk" "$pair"; do
  [ -x "$f" ] || { echo "cache.sh: $f is missing; build the tree first" >&2; exit 2; }
done
for p in gcc make; do
  command -v $p >/dev/null 2>&1 || { echo "cache.sh: $p is needed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cachebench.XXXXXX")
server=
cleanup() {
  [ -z "$server" ] || "$build/simbin/cacheserver" stop "$work/srv" || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
export COPYRIGHT=VORTANE
unset MK392_CACHE MK392_CACHE_WRITE MAKEFLAGS MAKELEVEL || true

# ---- the tree -----------------------------------------------------------------
mkdir "$work/src"
cd "$work/src"
awk -v n="$n" 'BEGIN {
  for (h = 0; h < 4; h++) {
    f = "h" h ".h"
    printf "#ifndef H%d\n#define H%d\nstruct s%d { int a[8]; double d; };\n", h, h, h > f
    printf "static inline int inl%d(int x) { return x * %d + 1; }\n#endif\n", h, h + 3 > f
    close(f)
  }
  for (i = 0; i < n; i++) {
    f = "s" i ".c"
    printf "#include \"h0.h\"\n#include \"h1.h\"\n#include \"h2.h\"\n#include \"h3.h\"\n" > f
    for (k = 0; k < 10; k++) {
      printf "int f%d_%d(int *v, int n) {\n  int s = %d;\n", i, k, k > f
      printf "  for (int i = 0; i < n; i++) {\n    s += v[i] * inl%d(i) ^ (s >> 3);\n", k % 4 > f
      printf "    if (s %% %d == 0) s = inl1(s) + v[(i + %d) %% n];\n  }\n", k + 5, k > f
      printf "  for (int j = 0; j < n; j += 2) s -= v[j] / (j + %d);\n  return s;\n}\n", k + 1 > f
    }
    close(f)
  }
  printf "int main(void) { return 0; }\n" > "main.c"
}'
objs=$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf " s%d.o", i }')
{
  printf '.KEEPSTATE :\n.SUFFIXES: .c .o\n'
  printf 'prog: main.o%s\n\tgcc -o prog main.o%s\n' "$objs" "$objs"
  printf '.c.o:\n\tgcc -O2 -c -MD -MF $(MK392_DEPFILE) -o $@ $<\n'
} > mk392.mk
{
  printf 'CC = ccache gcc\n'
  printf 'prog: main.o%s\n\tgcc -o prog main.o%s\n' "$objs" "$objs"
  printf '%%.o: %%.c h0.h h1.h h2.h h3.h\n\t$(CC) -O2 -c -o $@ $<\n'
} > gnu.mk
cd "$work"
for t in fill clone full gnu; do cp -rp src "$t"; done
cat > fresh.sh <<'EOS'
#!/bin/sh
# fresh.sh DIR COMMAND...: DIR as a fresh clone has it, then COMMAND there.
d=$1; shift
cd "$d" && rm -f ./*.o prog .mk392.state && exec "$@"
EOS
cat > miss.sh <<'EOS'
#!/bin/sh
# miss.sh WORK COMMAND...: COMMAND with a cache that is new and empty.
w=$1; shift
MK392_CACHE=$w/empty/$$ exec "$@"
EOS
chmod +x fresh.sh miss.sh
mkb="$mk -r -j$j -f mk392.mk"
# shellcheck disable=SC2086
warm() { env MK392_CACHE="$1" "$work/fresh.sh" "$work/clone" $mkb; }

# ---- warm caches ----------------------------------------------------------------
env MK392_CACHE="$work/cache" "$work/fresh.sh" "$work/fill" $mkb >/dev/null
stats=$(env MK392_CACHE="$work/cache" "$work/fresh.sh" "$work/clone" $mkb --cache-stats | tail -1)
echo "local cache, clone at another path: $stats"
if [ -x "$build/simbin/cacheserver" ] && url=$("$build/simbin/cacheserver" start "$work/srv" 2>/dev/null); then
  server=$url
  env MK392_CACHE="$url" MK392_CACHE_WRITE=yes "$work/fresh.sh" "$work/fill" $mkb >/dev/null
  echo "remote cache: $(env MK392_CACHE="$url" "$work/fresh.sh" "$work/clone" $mkb --cache-stats | tail -1)"
else
  echo "remote cache: nginx is not installed, its row is left out"
fi
have_ccache=
if command -v ccache >/dev/null 2>&1; then
  have_ccache=yes
  export CCACHE_DIR="$work/ccache"
  "$work/fresh.sh" "$work/gnu" make -r -j"$j" -f gnu.mk >/dev/null
  ccache -z >/dev/null
  "$work/fresh.sh" "$work/gnu" make -r -j"$j" -f gnu.mk >/dev/null
  echo "ccache, warm: $(ccache -s | grep -i -m1 'hits:' | tr -s ' ')"
else
  echo "ccache is not installed (Debian's package ccache), its row is left out"
fi

# ---- side by side -------------------------------------------------------------------
printf '%-12s %10s %10s %8s %12s %18s\n' pair A_s B_s ratio pair_median pair_range
row() {
  name=$1; shift
  wants "${name%%/*}" || return 0
  set -- $("$pair" -n "$runs" -w 1 "$@")
  printf '%-12s %10s %10s %8s %12s %18s\n' "$name" "$2" "$5" "$8" "${11%,}" "${12}-${14%;}"
}
# shellcheck disable=SC2086
row warm/full env MK392_CACHE="$work/cache" "$work/fresh.sh" "$work/clone" $mkb \
  -- "$work/fresh.sh" "$work/full" $mkb
if [ -n "$server" ]; then
  # shellcheck disable=SC2086
  row remote/full env MK392_CACHE="$server" "$work/fresh.sh" "$work/clone" $mkb \
    -- "$work/fresh.sh" "$work/full" $mkb
fi
if [ -n "$have_ccache" ]; then
  # shellcheck disable=SC2086
  row warm/ccache env MK392_CACHE="$work/cache" "$work/fresh.sh" "$work/clone" $mkb \
    -- "$work/fresh.sh" "$work/gnu" make -r -j"$j" -f gnu.mk
fi
# shellcheck disable=SC2086
row miss/none "$work/miss.sh" "$work" "$work/fresh.sh" "$work/clone" $mkb \
  -- "$work/fresh.sh" "$work/full" $mkb
