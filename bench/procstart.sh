#!/bin/sh
# Process-start benchmarks: what mk392 and cc392 cost around the programs
# they start, each timed side by side with its peer (A B A B ..., medians,
# ratio A/B; bench/pairtime):
#   commands  a full build of N targets whose command is `true`:
#             mk392 -r against GNU make -r on the same makefile
#   cc392     cc392 -c a.c with two phase programs that do nothing, against
#             a shell script that writes the same two argument files and
#             starts the same two programs
#   startup   mk392 -r against make -r on a makefile of one rule
#
# usage: bench/procstart.sh BUILD_DIR [N]     (default N: 1000)
# RUNS: pairs of runs (default 11).
set -eu

build=${1:?usage: procstart.sh BUILD_DIR [N]}
n=${2:-1000}
build=$(cd "$build" && pwd)
runs=${RUNS:-11}
pair=$build/bench/pairtime
for f in "$build/bin/mk392" "$build/bin/cc392" "$pair" "$build/bench/trivialphase"; do
  [ -x "$f" ] || { echo "procstart.sh: $f is missing; build the tree first" >&2; exit 2; }
done
command -v make >/dev/null 2>&1 || { echo "procstart.sh: GNU make is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/procstart.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
export COPYRIGHT=VORTANE

# N targets that are never made, so every run runs every command
{
  printf 'all:'
  i=0; while [ $i -lt "$n" ]; do printf ' t%d' $i; i=$((i + 1)); done
  printf '\n'
  i=0; while [ $i -lt "$n" ]; do printf 't%d:\n\ttrue\n' $i; i=$((i + 1)); done
} > commands.mk
printf 'all:\n\t@true\n' > one.mk

mkdir bin tmp
cp "$build/bench/trivialphase" bin/c392
cp "$build/bench/trivialphase" bin/a392
echo 'int x;' > a.c
cat > cc.sh <<'SCRIPT'
#!/bin/sh
t=$TMPDIR
printf '%s\n' a.c -o "$t/cc1.tmp" -e > "$t/cc2.tmp"
"$CC392BIN/c392" -f "$t/cc2.tmp"
printf '%s\n' "$t/cc1.tmp" TO a.obj NOPR > "$t/cc2.tmp"
"$CC392BIN/a392" "@$t/cc2.tmp"
rm -f "$t/cc2.tmp" "$t/cc1.tmp"
SCRIPT
chmod +x cc.sh

echo "commands ($n x true), A = mk392 -r, B = make -r:"
"$pair" -n "$runs" "$build/bin/mk392" -r -f commands.mk -- make -r -f commands.mk
echo "cc392 -c a.c, A = cc392, B = the same steps in /bin/sh:"
CC392BIN=$work/bin TMPDIR=$work/tmp "$pair" -n "$((runs * 5))" "$build/bin/cc392" -c a.c -- ./cc.sh
echo "startup (one rule), A = mk392 -r, B = make -r:"
"$pair" -n "$((runs * 5))" "$build/bin/mk392" -r -f one.mk -- make -r -f one.mk
