// Adding and finding targets, defining and expanding macros and reading a
// makefile, at 1,000 to 100,000 names: each should grow linearly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records.h"
#include "macros.h"
#include "makefile_reader.h"
#include "mainrun.h"
#include "state.h"

namespace {

/// The run the benchmarks fill.
mainrun benchrun;

/// Frees every record, as the end of a nested run does.
void clearrecords() {
  // Timed passes call this between iterations with the clock stopped, so every pass starts without
  // the records of the last. The two rule pointers are reset with the records, so neither carries
  // over into the next pass.
  benchrun.records.clear();
  benchrun.firstrule = nullptr;
  benchrun.suffixrule = nullptr;
}

// The names differ only in the number at the end: names("target", 3) gives target0, target1 and
// target2.
std::vector<std::string> names(const char* prefix, int n) {
  std::vector<std::string> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Each pass adds n rules and then looks up every name twice, once as a rule and once as a target.
// The names are made before the loop, so building the strings is not timed.
void BM_AddAndFindTargets(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> tnames = names("target", n);
  for (auto _ : state) {
    // Each rule gets one dependency of its own, target0 on target0.c, so 2n different names go in.
    for (const std::string& s : tnames) addrule(benchrun, s)->deps.push_back(addtarget(benchrun, s + ".c"));
    for (const std::string& s : tnames) benchmark::DoNotOptimize(findrule(benchrun, s));
    for (const std::string& s : tnames) benchmark::DoNotOptimize(findtarget(benchrun, s));
    state.PauseTiming();
    clearrecords();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

// For i = 0 the definition is "MACRO0 = value0 $(COMMON)" and the reference "cc $(MACRO0) -o x",
// so the value of each macro holds a further reference.
void BM_DefineAndExpandMacros(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> mnames = names("MACRO", n);
  std::vector<std::string> definitions;
  std::vector<std::string> references;
  for (int i = 0; i < n; ++i) {
    definitions.push_back(mnames[i] + " = value" + std::to_string(i) +
                          " $(COMMON)");
    references.push_back("cc $(" + mnames[i] + ") -o x");
  }
  for (auto _ : state) {
    for (const std::string& d : definitions) definemacro(benchrun, d, 0);
    for (const std::string& r : references) benchmark::DoNotOptimize(expand(benchrun, r));
    state.PauseTiming();
    clearrecords();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

// The text has two lines of macros and then four lines for each name: a macro, a rule, its command
// and one more dependency line for prog. At n = 1000 that is 4,002 lines, and prog gathers 1,000
// dependencies.
void BM_ReadMakefile(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "CC = cc392\nCFLAGS = -c\n";
  for (int i = 0; i < n; ++i) {
    std::string t = "obj" + std::to_string(i);
    text += "O" + std::to_string(i) + " = " + t + ".obj\n";
    text += t + ".obj: " + t + ".c common.h\n\t$(CC) $(CFLAGS) " + t + ".c\n";
    text += "prog: $(O" + std::to_string(i) + ")\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    // The reader starts at the current position of the stream, which is the end of the text after
    // the write.
    std::rewind(f);
    state.ResumeTiming();
    readmakefile(benchrun, f, "bench.mk");
    state.PauseTiming();
    clearrecords();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

// The range with multiplier 10 runs each benchmark at 1,000, 10,000 and 100,000, and the fit to oN
// uses the n given to SetComplexityN.
BENCHMARK(BM_AddAndFindTargets)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_DefineAndExpandMacros)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadMakefile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
