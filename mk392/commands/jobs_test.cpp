// The parallel build on the fake disk, with a starter that records the
// commands and ends them in the order a test chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "critical.h"
#include "engine.h"
#include "jobs_testing.h"

namespace {

using list = std::vector<std::string>;

TEST_F(jobstest, TargetsStartWhenTheirDependenciesAreDoneAndPlacesAreFree) {
  read("all : ta tb\n\tbuild all\nta : tc\n\tbuild ta\ntb :\n\tbuild tb\ntc :\n\tbuild tc\n");
  /// tb ends first; ta may start only once tc has ended.
  starter.pick = first("build tb");
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (list{"start build tc", "start build tb", "end build tb", "end build tc",
                               "start build ta", "end build ta", "start build all",
                               "end build all"}));
  EXPECT_NE(timeof("all"), NOTIME);
}

/// The times recorded for the targets of a test.
struct recordedtimes : commandtimes {
  std::map<std::string, double> seconds;
  double lasttime(const std::string& target) const override {
    auto it = seconds.find(target);
    return it != seconds.end() ? it->second : -1;
  }
};

/// Of the targets ready to run, the one with the longest way to the goal
/// starts first, each weighed by what its commands took last time; one
/// without a record weighs the average per command of the others. Ties
/// start in makefile order, and what depends on a target still waits for
/// it. The chain c1 -> c2 -> c3 (5 s) outweighs the 4 s of b, and d, never
/// recorded, weighs two commands at the average (11 s for 6 commands).
TEST_F(jobstest, TheLongestWayToTheGoalStartsFirst) {
  read("all : a b d c3\n\tbuild all\na :\n\tbuild a\nb :\n\tbuild b\n"
       "d :\n\tbuild d\n\tbuild d2\n"
       "c3 : c2\n\tbuild c3\nc2 : c1\n\tbuild c2\nc1 :\n\tbuild c1\n");
  recordedtimes known;
  known.seconds = {{"a", 1}, {"b", 4}, {"c1", 1}, {"c2", 1}, {"c3", 3}, {"all", 1}};
  setcommandtimes(fresh->run, &known);
  outcome o = build({"all"});
  setcommandtimes(fresh->run, nullptr);
  ASSERT_FALSE(o.exited) << o.err;
  /// Two places: c1 (way 6 s) and b (5 s); then, as each ends, c2 (5 s),
  /// d (4.7 s), c3 once c2 is made (4 s), a (2 s), all last.
  EXPECT_EQ(starter.log, (list{"start build c1", "start build b", "end build c1", "start build c2",
                               "end build b", "start build d", "end build c2", "start build c3",
                               "end build d", "start build d2", "end build c3", "start build a",
                               "end build d2", "end build a", "start build all", "end build all"}));
}

/// -j1 (or no -j) keeps the makefile's order, whatever the ranks.
TEST_F(jobstest, OnePlaceKeepsTheMakefilesOrder) {
  read("all : a b c2\na b c1 :\n\tbuild $@\nc2 : c1\n\tbuild $@\n");
  recordedtimes known;
  known.seconds = {{"a", 1}, {"b", 1}, {"c1", 9}, {"c2", 9}};
  setcommandtimes(fresh->run, &known);
  fresh->run.opts.jobs = 1;
  setcommandrunner(fresh->run, record);
  outcome o = build({"all"});
  setcommandtimes(fresh->run, nullptr);
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(ran, (list{"a: build $@", "b: build $@", "c1: build $@", "c2: build $@"}));
}

TEST_F(jobstest, NoMoreThanThePlacesRunAtOnce) {
  read("all : t1 t2 t3 t4 t5\nt1 t2 t3 t4 t5 :\n\tbuild $@\n");
  fresh->run.opts.jobs = 3;
  std::size_t most = 0;
  starter.pick = [&most](const std::vector<fakestarter::child>& r) {
    most = std::max(most, r.size());
    return r.size() - 1;  // the newest ends first
  };
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(std::count_if(starter.log.begin(), starter.log.end(),
                          [](const std::string& l) { return l.rfind("start", 0) == 0; }),
            5);
}

/// On a jobserver the table runs no more targets than it has slots: its
/// own and the tokens it can take (another client holds one of the three
/// here), whatever -j says; it takes a token only when a target is ready,
/// and gives them all back.
TEST_F(jobstest, NoMoreThanTheJobserverHasSlotsFor) {
  read("all : t1 t2 t3 t4 t5\nt1 t2 t3 t4 t5 :\n\tbuild $@\n");
  std::string why;
  std::unique_ptr<host::jobserver> server = host::jobserver::serve(4, why);
  ASSERT_NE(server, nullptr) << why;
  std::unique_ptr<host::jobserver> other = host::jobserver::join(server->fifoword(), why);
  ASSERT_NE(other, nullptr) << why;
  ASSERT_TRUE(other->trytake());
  fresh->run.pool = server.get();
  fresh->run.opts.jobs = 5;
  std::size_t most = 0;
  starter.pick = [&](const std::vector<fakestarter::child>& r) {
    most = std::max(most, r.size());
    /// Tokens are held for the targets that run, beside the table's own slot.
    EXPECT_EQ(server->tokens(), static_cast<int>(r.size()) - 1);
    return std::size_t{0};
  };
  outcome o = build({"all"});
  fresh->run.pool = nullptr;
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(server->tokens(), 0);
  other->fit(0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(other->trytake());
  EXPECT_FALSE(other->trytake());
}

TEST_F(jobstest, EachTargetsCommandsSeeItsOwnLocalMacrosAndRunInOrder) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tbuild $@\n\tcheck $< $* $(@F)\n"
       "all : d/x.obj y.obj\n\tbuild all\n");
  fs.create("d/x.c", 100);
  fs.create("y.c", 100);
  starter.pick = [](const std::vector<fakestarter::child>& r) { return r.size() - 1; };
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  /// y.obj's first command ends first; its second still sees y's macros
  /// although d/x.obj's were defined last.
  EXPECT_EQ(starter.log, (list{"start build d/x.obj", "start build y.obj", "end build y.obj",
                               "start check y.c y y.obj", "end check y.c y y.obj",
                               "end build d/x.obj", "start check d/x.c d/x x.obj",
                               "end check d/x.c d/x x.obj", "start build all", "end build all"}));
}

TEST_F(jobstest, OutputComesInOneBlockPerTargetWhenItsCommandsEnd) {
  read("all : ta tb\nta :\n\tbuild ta\n\t@second ta\ntb :\n\tbuild tb\n");
  starter.pick = first("build tb");
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(o.out,
            "build tb\nout: build tb\n"
            "build ta\nout: build ta\nout: second ta\n");
  EXPECT_EQ(o.err, "err: build tb\nerr: build ta\nerr: second ta\n");
}

TEST_F(jobstest, SharedDependencyIsMadeOnceAndBothDependentsWaitForIt) {
  read("all : ta tb\nta : gen.h\n\tbuild ta\ntb : gen.h\n\tbuild tb\ngen.h :\n\tbuild gen.h\n");
  fs.create("ta", 900);
  fs.create("tb", 900);
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (list{"start build gen.h", "end build gen.h", "start build ta",
                               "start build tb", "end build ta", "end build tb"}));
}

TEST_F(jobstest, FailureWithoutKeepGoingLetsTheRunningOnesFinishAndStartsNothingNew) {
  read("all : ta tb tc\nta :\n\tfail ta\ntb :\n\tbuild tb\n\tbuild tb2\ntc :\n\tbuild tc\n");
  /// tb, the longer way (two commands), starts first; ta fails first.
  starter.pick = first("fail ta");
  outcome o = build({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(starter.log, (list{"start build tb", "start fail ta", "end fail ta", "end build tb",
                               "start build tb2", "end build tb2"}));
  EXPECT_EQ(fs.removed, list{"ta"});
  EXPECT_EQ(o.err,
            "err: fail ta\nmk392: *** Error code 1.\nmk392: ta removed.\n"
            "err: build tb\nerr: build tb2\n");
}

TEST_F(jobstest, KeepGoingMakesWhatDoesNotDependOnTheFailure) {
  /// ta is up to date but for bad, which fails: it is left alone; all is
  /// missing and made from what there is.
  read("all : ta tb\n\tbuild all\nta : bad\n\tbuild ta\ntb :\n\tbuild tb\nbad :\n\tfail bad\n");
  fs.create("ta", 900);
  fresh->run.opts.keepgoing = true;
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (list{"start fail bad", "start build tb", "end fail bad", "end build tb",
                               "start build all", "end build all"}));
  EXPECT_EQ(fs.removed, list{"bad"});
  EXPECT_EQ(fresh->run.keptfailures, 1);
  EXPECT_NE(o.err.find("mk392: *** Error code 1 (ignored)\n"), std::string::npos);
}

TEST_F(jobstest, AnExcusedFailureGoesOnWithTheNextCommand) {
  read("all :\n\t-fail one\n\tbuild all\n");
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (list{"start fail one", "end fail one", "start build all",
                               "end build all"}));
  /// The message about the failure follows the target's block.
  EXPECT_EQ(o.err, "err: fail one\nerr: build all\nmk392: *** Error code 1 (ignored)\n");
}

TEST_F(jobstest, NestedRunWaitsUntilNothingElseRunsAndBuildsInParallelToo) {
  readnested();
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  /// ta's nested make waits for tb to end; inside it s1 and s2 run at the
  /// same time; ta's last command comes after it.
  EXPECT_EQ(starter.log, (list{"start build ta0", "start build tb", "end build ta0", "end build tb",
                               "start build s1", "start build s2", "end build s1", "end build s2",
                               "start build ta", "end build ta"}));
}

TEST_F(jobstest, UnderDryRunNothingRunsAtTheSameTime) {
  read("all : ta tb\nta tb :\n\tbuild $@\n");
  fresh->run.opts.dryrun = true;
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_TRUE(starter.log.empty());
  EXPECT_EQ(o.out, "build ta\nbuild tb\n");
}

TEST_F(jobstest, CycleThroughAWaitingTargetIsFound) {
  /// x.obj waits for its source, which a suffix rule makes from x.obj.
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tbuild $@\n.obj.c:\n\tbuild $@\nall : x.obj\n");
  fs.create("x.c", 100);
  fs.create("x.obj", 50);
  outcome o = build({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_NE(o.err.find("Circular dependency: "), std::string::npos) << o.err;
}

TEST_F(jobstest, CycleThroughFramesThatWaitIsFoundAsInASerialRun) {
  /// x.obj's suffix search waits for x.c (whose dependency runs and
  /// fails under -k), then goes on to x.y, which leads back to the goal.
  const char* text =
      ".SUFFIXES: .c .y .obj\n.c.obj:\n\tbuild $@\n.y.obj:\n\tbuild $@\n"
      "all : x.obj\nx.c : gen\n\tbuild x.c\ngen :\n\tfail gen\nx.y : all\n";
  std::string serial;
  for (int places : {1, 2}) {
    TearDown();
    SetUp();
    read(text);
    fs.create("x.c", 100);
    fs.create("x.y", 100);
    fs.create("x.obj", 200);
    fresh->run.opts.keepgoing = true;
    fresh->run.opts.jobs = places;
    setcommandrunner(fresh->run, places == 1 ? record : nullptr);
    failing.insert("gen");
    outcome o = build({"all"});
    EXPECT_TRUE(o.exited);
    std::string message = o.err.substr(o.err.find("mk392: Circular"));
    EXPECT_EQ(message, "mk392: Circular dependency: all -> x.obj -> x.y -> all\n") << o.err;
  }
}

/// The plan ahead of a parallel build stops at a cycle deep in a chain;
/// the build then finds the same cycle, and only it, where the plan did.
TEST_F(jobstest, ACycleDeepInAChainIsTheOneTheBuildReports) {
  std::string text = "all : c0\n";
  for (int i = 0; i < 100; ++i) text += "c" + std::to_string(i) + " : c" + std::to_string(i + 1) + "\n";
  text += "c100 : x\nx : y\ny : x\n";
  read(text);
  outcome o = build({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.err, "mk392: Circular dependency: x -> y -> x\n");
}

TEST_F(jobstest, InterruptWaitsForTheRunningCommandsAndRemovesTheirTargets) {
  read("all : ta tb tc\nta tb tc :\n\tbuild $@\n");
  starter.statuses["build ta"] = 130;
  starter.statuses["build tb"] = 130;
  starter.pick = [](const std::vector<fakestarter::child>&) {
    interrupted = 1;
    return std::size_t{0};
  };
  outcome o = build({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(starter.log, (list{"start build ta", "start build tb", "end build ta", "end build tb"}));
  EXPECT_EQ(fs.removed, (list{"ta", "tb"}));
  EXPECT_EQ(o.err,
            "err: build ta\nmk392: *** Error code 130.\nmk392: ta removed.\n"
            "err: build tb\nmk392: *** Error code 130.\nmk392: tb removed.\n"
            "\nmk392: ***Interrupt.\n");
}

}  // namespace
