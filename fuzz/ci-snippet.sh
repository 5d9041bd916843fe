#!/bin/sh
# The fuzzing step of continuous integration: each fuzz target for 60
# seconds (FUZZ392_SECONDS) with the fixed seed of run-fuzz.sh, when clang
# with libFuzzer is available; skipped otherwise.
set -eu
cd "$(dirname "$0")/.."
seconds=${FUZZ392_SECONDS:-60}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
  >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz: clang++ with libFuzzer not available, fuzzing skipped"
  exit 0
fi

for target in fuzz_makefile fuzz_expand fuzz_ccargs fuzz_walk; do
  fuzz/run-fuzz.sh "$target" "$seconds"
done
