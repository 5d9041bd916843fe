#!/bin/sh
# Builds the fuzz targets with clang into build-fuzz and runs one of them.
#
#   fuzz/run-fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is fuzz_makefile, fuzz_expand, fuzz_ccargs or fuzz_walk. The run
# starts from a copy of tests/fuzz/TARGET (the source tree is never
# written) in build-fuzz/run/TARGET/corpus, with -seed=1 -timeout=5 (and
# the target's dictionary, if it has one), and ends with
# status 0 only when the whole time passed without a crash, a sanitizer
# report, a leak, a time-out or an out-of-memory. A failing input is kept
# as build-fuzz/run/TARGET/crash-* (or timeout-*, oom-*, leak-*); rerun it
# with: build-fuzz/fuzz/TARGET build-fuzz/run/TARGET/crash-...
#
# Environment: FUZZ392_KEEP=1 goes on from the corpus of the last run
# instead of starting again from the seeds; FUZZ392_NOBUILD=1 skips the
# build; FUZZ392_BUILD names another build directory.
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case $target in
  fuzz_makefile | fuzz_expand) dict=makefile.dict ;;
  fuzz_ccargs) dict=ccargs.dict ;;
  fuzz_walk) dict= ;;
  *) echo "$0: unknown target $target" >&2; exit 2 ;;
esac

top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ392_BUILD:-$top/build-fuzz}
run=$build/run/$target

if ! command -v clang++ >/dev/null 2>&1; then
  echo "$0: clang++ is needed for libFuzzer" >&2
  exit 2
fi

if [ "${FUZZ392_NOBUILD:-0}" != 1 ]; then
  cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOL392_FUZZ=ON -DTOOL392_TESTS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$build" --target "$target" -j8 >/dev/null
fi

mkdir -p "$run"
if [ "${FUZZ392_KEEP:-0}" != 1 ] || [ ! -d "$run/corpus" ]; then
  rm -rf "$run/corpus"
  mkdir -p "$run/corpus"
  cp "$top/tests/fuzz/$target"/* "$run/corpus/"
fi
rm -rf "$run/sandbox"
mkdir -p "$run/sandbox"

# Leaks count as findings; UBSan stops at the first report.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS UBSAN_OPTIONS
status=0
FUZZ392_DIR=$run/sandbox FUZZ392_ARTIFACTS=$run/ "$build/fuzz/$target" \
  -seed=1 -timeout=5 -max_total_time="$seconds" -max_len=8192 \
  -close_fd_mask=3 -print_final_stats=1 ${dict:+"-dict=$top/fuzz/$dict"} \
  -artifact_prefix="$run/" "$@" "$run/corpus" </dev/null || status=$?
rm -rf "$run/sandbox"
if [ $status -ne 0 ]; then
  echo "$0: $target found a fault (status $status); inputs kept:" >&2
  ls "$run" | grep -E '^(crash|timeout|oom|leak|slow-unit)-' >&2 || true
  exit 1
fi
echo "$0: $target ran $seconds seconds without a finding"
