// The plan against the engine over worlds from a fixed pseudo-random
// sequence: the checks of the fuzz target fuzz_walk, run by the normal
// test suite.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "walkfuzz_testing.h"

namespace {

/// The same bytes on every machine: mt19937's sequence is fixed by the
/// language, unlike its distributions.
std::vector<std::uint8_t> input(std::mt19937& gen) {
  std::vector<std::uint8_t> bytes(24 + gen() % 96);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(gen());
  return bytes;
}

}  // namespace

TEST(walkfuzz, PlanAgreesWithTheEngineOverRandomWorlds) {
  std::mt19937 gen(392);
  int read = 0, ran = 0, stopped = 0, dryruns = 0, parallel = 0;
  for (int i = 0; i < 400; ++i) {
    const std::vector<std::uint8_t> bytes = input(gen);
    const walkfuzz::world w = walkfuzz::decode(bytes.data(), bytes.size());
    const walkfuzz::verdict v = walkfuzz::check(w);
    EXPECT_EQ(v.fault, "") << "world " << i << "\n" << w.describe();
    if (v.unread) continue;
    ++read;
    if (v.planstops) ++stopped;
    if (v.dryrunskipped.empty()) ++dryruns;
    if (v.parallelskipped.empty()) ++parallel;
    if (v.ranany) ++ran;
  }
  /// The worlds reach what the checks are about: readable makefiles,
  /// targets that run, runs that end on a cycle or a missing target, dry
  /// and parallel runs compared in full.
  EXPECT_GT(read, 380);
  EXPECT_GT(ran, 100);
  EXPECT_GT(stopped, 50);
  EXPECT_GT(dryruns, 250);
  EXPECT_GT(parallel, 300);
}
