#!/bin/sh
# Kill loop of the state of the builds: a .KEEPSTATE build of TARGETS
# targets (default 300) is killed with SIGKILL at a random moment, ROUNDS
# times (default 200), each time after random edits of its inputs; after
# each kill a run of mk392 must leave every target made from its inputs as
# they are now (each target's file is its source and its header, which its
# commands report; the first of its two command lines writes a partial
# file). The loop counts the kills that came in the middle of a build, the
# targets each check run made again and those it left stale (there must be
# none), and what the killed runs left in TMPDIR: right after the next run
# (a command of the killed run may still run then and hold its files), two
# runs later and at the end, once nothing of a killed run runs (there must
# be nothing). One killed run in
# four is mk392 -B, which makes targets whose inputs did not change.
#
# usage: bench/keepstate_kill.sh BUILD_DIR [ROUNDS [TARGETS]]
#        J: the -j of the killed runs (default 8); SEED: the random seed
set -eu

build=${1:?usage: keepstate_kill.sh BUILD_DIR [ROUNDS [TARGETS]]}
rounds=${2:-200}
targets=${3:-300}
jobs=${J:-8}
build=$(cd "$build" && pwd)
mk392=$build/bin/mk392
[ -x "$mk392" ] || { echo "keepstate_kill.sh: $mk392 is missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/keepstate_kill.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
mkdir tmp src inc
export TMPDIR=$work/tmp
export COPYRIGHT=VORTANE

# A random number below $1 in r, from a seeded generator (awk); it runs
# in this shell, so that the seed goes on from one call to the next.
seed=${SEED:-$$}
rnd() {
  seed=$(awk -v s="$seed" 'BEGIN { s = (s * 1103515245 + 12345) % 2147483648; printf "%d", s }')
  r=$((seed / 65536 % $1))
}

headers=10
{
  echo ".KEEPSTATE :"
  printf 'all :'
  i=0
  while [ $i -lt "$targets" ]; do printf ' out/t%03d' $i; i=$((i + 1)); done
  echo
  i=0
  while [ $i -lt "$targets" ]; do
    h=$((i % headers))
    printf 'out/t%03d :\n' $i
    printf '\t@echo partial > $@; sleep 0.005\n'
    printf '\t@cat src/s%03d inc/h%d > $@; echo "$@: src/s%03d inc/h%d" >> "$$MK392_DEPFILE"; echo $@ >> made.log\n' $i $h $i $h
    i=$((i + 1))
  done
} > makefile
mkdir out
i=0
while [ $i -lt "$targets" ]; do echo "s$i 0" > src/s$(printf %03d $i); i=$((i + 1)); done
h=0
while [ $h -lt $headers ]; do echo "h$h 0" > inc/h$h; h=$((h + 1)); done
"$mk392" -r -s -j "$jobs" >/dev/null

# A target is stale when its file is not its source and its header now
# (each one line).
stale() {
  awk -v n="$targets" -v h="$headers" 'BEGIN {
    for (i = 0; i < n; i++) {
      t = sprintf("%03d", i)
      s = ""; x = ""; o1 = ""; o2 = ""
      getline s < ("src/s" t); close("src/s" t)
      getline x < ("inc/h" (i % h)); close("inc/h" (i % h))
      f = "out/t" t
      if ((getline o1 < f) <= 0) o1 = "(none)"
      if ((getline o2 < f) <= 0) o2 = "(none)"
      close(f)
      if (o1 != s || o2 != x) bad++
    }
    print bad + 0
  }'
}

killed=0 stalecount=0 remade=0 round=0 left=0 kept=0
: > names.before
start=$(date +%s)
while [ $round -lt "$rounds" ]; do
  round=$((round + 1))
  # A few edits: sources and sometimes a header, other bytes each time.
  rnd 5
  edits=$((r + 1))
  while [ $edits -gt 0 ]; do
    rnd "$targets"
    echo "s$r $round" > src/s$(printf %03d $r)
    edits=$((edits - 1))
  done
  rnd $headers
  echo "h $round" > inc/h$r
  # Now and then a file is touched without a change.
  rnd 3
  if [ $r -eq 0 ]; then
    rnd "$targets"
    touch src/s$(printf %03d $r)
  fi
  # One run in four is -B: every target is made again, its inputs as they
  # were, so only the mark on disk that it was being made tells.
  always=
  rnd 4
  [ $r -ne 0 ] || always=-B
  "$mk392" -r -s $always -j "$jobs" >/dev/null 2>&1 &
  pid=$!
  rnd 80
  sleep "$(awk -v ms=$r 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null && status=0 || status=$?
  [ "$status" -lt 128 ] || killed=$((killed + 1))
  # The check: a run that makes whatever is out of date, counting what it makes.
  : > made.log
  "$mk392" -r -s -j "$jobs" >check.log 2>&1 || { echo "round $round: check run failed" >&2; cat check.log >&2; exit 1; }
  made=$(wc -l < made.log)
  # What killed runs left in TMPDIR that the check run did not remove, and
  # what is still there from before the previous check run.
  ls tmp | sort > names.now
  left=$((left + $(wc -l < names.now)))
  kept=$((kept + $(comm -12 names.before names.now | wc -l)))
  mv names.now names.before
  remade=$((remade + made))
  n=$(stale)
  if [ "$n" -ne 0 ]; then
    echo "round $round: $n targets stale after the check run" >&2
    stalecount=$((stalecount + n))
  fi
done
end=$(date +%s)
# Once every command of the killed runs has ended, one more run removes
# what they left.
i=0
while [ $i -lt 500 ] && [ -n "$(ls tmp)" ]; do
  "$mk392" -r -s -j "$jobs" >/dev/null 2>&1 || true
  [ -z "$(ls tmp)" ] || sleep 0.02
  i=$((i + 1))
done
final=$(ls -A tmp | wc -l)
echo "rounds $rounds, targets $targets, -j $jobs: $killed killed in the middle of the build"
echo "check runs made $remade targets again in all ($(awk -v a=$remade -v b=$rounds 'BEGIN { printf "%.1f", a / b }') a round)"
echo "stale after a check run: $stalecount"
echo "left in TMPDIR by killed runs right after the next run: $left files"
echo "still there after the run after that: $kept files"
echo "in TMPDIR at the end: $final entries"
echo "$((end - start)) s"
[ "$stalecount" -eq 0 ] && [ "$final" -eq 0 ]
