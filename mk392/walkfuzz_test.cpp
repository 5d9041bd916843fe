// The plan against the engine over worlds from a fixed pseudo-random
// sequence: the checks of the fuzz target fuzz_walk, run by the normal
// test suite. WALKFUZZ_WORLDS and WALKFUZZ_SEED walk more worlds, or
// others, by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  const char* many = std::getenv("WALKFUZZ_WORLDS");
  const int worlds = many != nullptr ? std::atoi(many) : 400;
  const char* seed = std::getenv("WALKFUZZ_SEED");
  std::mt19937 gen(seed != nullptr ? static_cast<unsigned>(std::atoi(seed)) : 392u);
  int read = 0, ran = 0, stopped = 0, kept = 0, waited = 0;
  for (int i = 0; i < worlds; ++i) {
    const std::vector<std::uint8_t> bytes = input(gen);
    const walkfuzz::world w = walkfuzz::decode(bytes.data(), bytes.size());
    const walkfuzz::verdict v = walkfuzz::check(w);
    EXPECT_EQ(v.fault, "") << "world " << i << "\n" << w.describe();
    if (v.unread) continue;
    ++read;
    if (v.planstops) ++stopped;
    if (v.ranany) ++ran;
    if (v.kept) ++kept;
    if (v.waited) ++waited;
  }
  /// The worlds reach what the checks are about: readable makefiles,
  /// targets that run, runs that end on a cycle or a missing target,
  /// states of earlier builds, parallel runs that wait for commands.
  std::printf("%d read, %d ran, %d stopped, %d kept, %d waited\n", read, ran, stopped, kept, waited);
  EXPECT_GT(read, 380);
  EXPECT_GT(ran, 100);
  EXPECT_GT(stopped, 50);
  EXPECT_GT(kept, 80);
  EXPECT_GT(waited, 80);
}
