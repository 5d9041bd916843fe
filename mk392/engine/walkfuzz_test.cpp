// The plan against the engine over worlds from a fixed pseudo-random
// sequence: the checks of the fuzz target fuzz_walk, run by the normal
// test suite. WALKFUZZ_WORLDS and WALKFUZZ_SEED walk more worlds, or
// others, by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "walkfuzz_testing.h"

namespace {

/// The same bytes on every machine: mt19937's sequence is fixed by the
/// language, unlike its distributions.
std::vector<std::uint8_t> input(std::mt19937& gen) {
  // The length runs from 24 to 119 bytes, since the remainder is at most 95: a draw of 100 leaves
  // 4 and gives 28 bytes.
  std::vector<std::uint8_t> bytes(24 + gen() % 96);
  // Each byte takes one whole draw and keeps its low eight bits, so a world uses one draw more
  // than it has bytes. Any change in the number of draws shifts every later world of the same
  // seed.
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(gen());
  return bytes;
}

}  // namespace

// One generator feeds the whole loop, so a world is fixed by the seed and its index together. To
// see world 1500 again, run with the same seed and at least 1501 worlds; it cannot be reached
// without drawing the ones before it.
TEST(walkfuzz, PlanAgreesWithTheEngineOverRandomWorlds) {
  const char* many = std::getenv("WALKFUZZ_WORLDS");
  // Text that is not a number counts as 0 worlds, and then the test fails, because no tally can
  // exceed a bound of 0. With 1 world every bound rounds down to 0, so that single world would
  // have to count in every tally; small counts can therefore fail without any disagreement.
  const int worlds = many != nullptr ? std::atoi(many) : 2000;
  const char* seed = std::getenv("WALKFUZZ_SEED");
  // The default seed is a constant, so that a plain run walks the same worlds each time.
  std::mt19937 gen(seed != nullptr ? static_cast<unsigned>(std::atoi(seed)) : 392u);
  // The tallies overlap: one world may raise several of them, so they need not add up to the
  // number of worlds.
  int read = 0, ran = 0, stopped = 0, kept = 0, waited = 0;
  for (int i = 0; i < worlds; ++i) {
    const std::vector<std::uint8_t> bytes = input(gen);
    const walkfuzz::world w = walkfuzz::decode(bytes.data(), bytes.size());
    const walkfuzz::verdict v = walkfuzz::check(w);
    // An empty fault means agreement. The test goes on after a failure, and this comes before the
    // unread check, so a fault in an unread world is reported too.
    EXPECT_EQ(v.fault, "") << "world " << i << "\n" << w.describe();
    // An unread world counts in no tally, yet the bounds below are shares of all worlds, so too
    // many unread ones can fail those as well.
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
  EXPECT_GT(read, worlds * 19 / 20);
  // The bounds are strict and use integer division: for 2000 worlds, more than 500 must run
  // something, more than 250 must stop, and more than 400 each must be kept and must wait.
  EXPECT_GT(ran, worlds / 4);
  EXPECT_GT(stopped, worlds / 8);
  EXPECT_GT(kept, worlds / 5);
  EXPECT_GT(waited, worlds / 5);
}

/// Worlds the fuzz found, each a way in which a parallel run or a dry run
/// once parted from the serial run.
TEST(walkfuzz, WorldsTheFuzzFoundAgree) {
  struct found {
    const char* what;
    walkfuzz::world w;
  };
  // Covers the fields most cases need. A case that also sets justmade, picks or edited fills its
  // world in a lambda called on the spot.
  auto world = [](std::string makefile, std::vector<std::pair<std::string, filetime_t>> files,
                  std::vector<std::string> goals, bool keep, std::string filled, std::string flags,
                  std::map<std::string, std::string> reports) {
    walkfuzz::world w;
    w.makefile = std::move(makefile);
    w.files = std::move(files);
    w.goals = std::move(goals);
    w.keep = keep;
    w.filled = std::move(filled);
    w.flags = std::move(flags);
    w.reports = std::move(reports);
    return w;
  };
  // Repeated goals and their order are part of a case: the second walk of a name meets what the
  // first one, and the goals between, left behind. In the first case .y.obj makes a.obj from a.y
  // while .obj.y would make a.y from a.obj, so each goal is a possible source of the other.
  const found cases[] = {
      {"a source being made elsewhere, and a name without a record walked again",
       world(".SUFFIXES: .obj .y\n.y.obj:\n.obj.y:\n.DEFAULT:\n\tbuild $@ $< last$(FLAGS)\n",
             {{"a.y", 100}}, {"a.obj", "a.y"}, false, "", "", {})},
      {"a target .DEFAULT made, walked again under -n", 
       world(".SUFFIXES: .y\n.y.lib:\n\tbuild $@ $< last$(FLAGS)\nb.y :\n\tbuild $@ $< last$(FLAGS)\n"
             ".DEFAULT:\n\tbuild $@ $< last$(FLAGS)\n",
             {{"b.y", 300}, {"b.lib", walkfuzz::runahead}}, {"b.lib", "b.lib"}, true, "-O", "-O", {})},
      {"reported files that parallel targets make, after an earlier build",
       [] {
         walkfuzz::world w;
         // The goals meet at c.obj: all needs it directly, and b.y needs it through q. The goal a
         // needs src/b.y, which is a different name from b.y and has its own time.
         w.makefile =
             ".SUFFIXES: .obj .c .lib\n.obj.c:\n\tbuild $@ $< last$(FLAGS)\n.c.lib:\n"
             "\tbuild $@ $< last$(FLAGS)\na : src/b.y a.obj\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"
             "all q : c.obj c.obj\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\nc.obj :\n"
             "\tbuild $@ $< last$(FLAGS)\nb.y : q b.lib\n.DEFAULT:\n\tbuild $@ $< last$(FLAGS)\n";
         w.files = {{"p", 300},   {"a.obj", 5000},   {"b.obj", 100}, {"a.c", 300},
                    {"b.c", 100}, {"a.y", 200},      {"b.y", 5500},  {"a.lib", 300},
                    {"src/a.c", 100}, {"src/b.y", 200}, {"c.obj", 100}, {"c.c", 300},
                    {"a", 5000},  {"b.lib", 200},    {"q", 200}};
         w.justmade = {"b.y", "b.y"};
         w.goals = {"a", "b.y", "all"};
         w.picks = {70, 71, 238, 63, 200, 105, 49, 28};
         w.keep = true;
         w.filled = w.flags = "-O";
         w.reports = {{"a", "all"}, {"c.obj", "src/b.y"}};
         w.edited = {"a", "c.c", "q"};
         return w;
       }()},
      {"a target made with other flags, walked again under -n",
       world(".SUFFIXES: .c .obj\n.obj.c:\n\tbuild $@ $< last$(FLAGS)\n",
             {{"c.obj", 400}, {"c.c", walkfuzz::runahead}}, {"c.c", "c.c"}, true, "-O", "-g", {})},
      {"a dependency that .DEFAULT makes without a file, after an earlier build",
       [] {
         walkfuzz::world w;
         // No line but .DEFAULT can make b.lib, which is not among the files either, and .DEFAULT
         // has no commands here.
         w.makefile = "a : b.lib\n\tbuild $@ $< last$(FLAGS)\n.DEFAULT:\n";
         w.files = {{"a", walkfuzz::runahead}};
         w.goals = {"a"};
         w.keep = true;
         w.filled = w.flags = "-g";
         w.edited = {"a"};
         return w;
       }()},
      {"a rule without commands over a name without a file, after an earlier build",
       [] {
         walkfuzz::world w;
         // The first line gives a and p the source src/a.c without commands; the second adds a and
         // two commands to p alone. So a keeps a rule with nothing to run, over a source that is
         // not among the files.
         w.makefile = "a p : src/a.c\np : a\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n.DEFAULT:\n";
         w.files = {{"a", walkfuzz::runahead}, {"p", walkfuzz::runahead}};
         w.goals = {"p"};
         w.keep = true;
         w.filled = w.flags = "-g";
         w.edited = {"a", "p"};
         return w;
       }()},
      {"a name without a record made again through the suffix rule of another source, under -n",
       world(".SUFFIXES: .lib .obj .c\n.c.lib:\n\tbuild $@ $< last$(FLAGS)\n.obj.lib:\n"
             "\tbuild $@ $< last$(FLAGS)\na.obj :\n\tbuild $@ $< last$(FLAGS)\n",
             {{"a.obj", 200}, {"a.c", 300}}, {"a.lib", "a.lib"}, true, "-g", "-g", {})},
      {"a name without a record made again once a file its commands read is made, under -n",
       world(".SUFFIXES: .lib .c\n.lib.y:\n\tbuild $@ $< last$(FLAGS)\n.c.lib:\n"
             "\tbuild $@ $< last$(FLAGS)\n",
             {{"b.c", 100}}, {"b.lib", "b.y", "b.y"}, true, "", "", {{"b.lib", "b.y"}})},
      {"a goal named again waits while a later goal makes a source its new walk would find",
       world(".SUFFIXES: .lib .obj\n.obj.lib:\n\tbuild $@ $< last$(FLAGS)\n.obj.c:\n.lib.obj:\n"
             ".DEFAULT:\n\tbuild $@ $< last$(FLAGS)\n",
             {{"b.obj", 200}}, {"b.c", "b.c", "b.lib"}, false, "", "", {})},
      {"a goal without a record handed .DEFAULT's commands while its source was missing, "
       "and found up to date from it when named again after a later goal made it",
       world(".SUFFIXES: .obj .y .c\n.SUFFIXES: .c\n.lib.c:\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"
             ".y.obj:\n\tbuild $@ $< last$(FLAGS)\n.obj.c:\n.c.obj:\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"
             ".y.obj:\n\tbuild $@ $< last$(FLAGS)\nall : p p\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"
             "all c.obj :\na.c b.obj : b.y a.obj\nb.y : c.obj a.obj c.obj\na.c b.obj : src/a.c a\n"
             "b.obj b.c :\n\tbuild $@ $< last$(FLAGS)\n.DEFAULT:\n",
             {{"all", 100}, {"p", 300}, {"a.obj", 200}, {"b.obj", 200}, {"a.c", 100}, {"b.c", 300},
              {"a.y", 200}, {"b.y", 100}, {"a.lib", 300}, {"src/b.y", 5000},
              {"c.c", walkfuzz::runahead}, {"a", 300}, {"b.lib", 300}},
             {"c.c", "b.obj", "all", "c.c"}, false, "", "", {})},
      {"the same, the source made through a dependency of another goal",
       world(".SUFFIXES: .obj .y .c\n.SUFFIXES: .c\n.obj.c:\n.y.obj:\n\tbuild $@ $< last$(FLAGS)\n"
             ".lib.obj:\n\tbuild $@ $< last$(FLAGS)\n.c.obj:\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"
             ".obj.y:\n\tbuild $@\n\tbuild $@ $< last$(FLAGS)\nc.obj :\na.c b.y : all all\n"
             "all :\nall :\nq :\na.y b.y : b.lib c.obj\na.c : q q q\n.DEFAULT:\n",
             {{"all", 400}, {"a.y", walkfuzz::runnow}, {"src/a.c", walkfuzz::runahead},
              {"c.c", walkfuzz::runahead}, {"a", 300}, {"b.lib", 300}},
             {"c.c", "b.y", "c.obj", "c.c"}, false, "", "", {})},
  };
  for (const found& c : cases) {
    SCOPED_TRACE(c.what);
    const walkfuzz::verdict v = walkfuzz::check(c.w);
    // The random run skips an unread world, but here it is a failure: a case that no longer reads
    // would stop testing the walk it is kept for.
    EXPECT_FALSE(v.unread);
    EXPECT_EQ(v.fault, "") << c.w.describe();
  }
}
