// The plan on the fake disk: what it finds, and that it agrees with what the
// engine then does.
#include "plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "jobs_testing.h"
#include "mainflow_testing.h"

namespace {

using list = std::vector<std::string>;

const char* kindname(plankind k) {
  switch (k) {
    case plankind::none: return "none";
    case plankind::commands: return "commands";
    case plankind::suffix: return "suffix";
    case plankind::fallback: return "fallback";
    case plankind::justmade: return "justmade";
  }
  return "?";
}

/// One line per node: "name kind[!]" (! when its commands would run), then
/// " > deps..." and " < source via".
list describe(const plan& p) {
  list lines;
  for (const plannode& n : p.nodes) {
    std::string line = n.name + " " + kindname(n.kind) + (n.outofdate ? "!" : "");
    if (!n.deps.empty()) {
      line += " >";
      for (std::size_t d : n.deps) line += " " + p.nodes[d].name;
    }
    if (n.source != nonode) line += " < " + p.nodes[n.source].name + " " + n.via;
    lines.push_back(line);
  }
  return lines;
}

/// The names of the nodes whose commands would be handed on.
std::set<std::string> outofdate(const plan& p) {
  std::set<std::string> names;
  for (const plannode& n : p.nodes)
    if (n.outofdate) names.insert(n.name);
  return names;
}

class plantest : public enginetest {
 protected:
  /// The plan of `goals` with its output captured; a plan that ends the
  /// run fails the test.
  plan planof(const list& goals) {
    plan p;
    outcome o = runcaptured(fresh->run, [&] { p = makeplan(fresh->run, goals); });
    EXPECT_FALSE(o.exited) << o.err;
    EXPECT_EQ(o.out, "");
    return p;
  }
  list described(const list& goals) { return describe(planof(goals)); }
  /// The plan of `goals`, which must end the run with status 1.
  outcome planfails(const list& goals) {
    outcome o = runcaptured(fresh->run, [&] { makeplan(fresh->run, goals); });
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    return o;
  }
};

}  // namespace

TEST_F(plantest, ChainIsOutOfDateFromTheNewestFileUp) {
  read("a : b\n\tmake a\nb : c\n\tmake b\n");
  fs.create("a", 300);
  fs.create("b", 200);
  fs.create("c", 100);
  EXPECT_EQ(described({"a"}), (list{"a commands > b", "b commands > c", "c none"}));

  // c changes: b will be made, so a is out of date although it is newer
  // than b's file as it is now.
  fs.create("c", 250);
  plan p = planof({"a"});
  EXPECT_EQ(describe(p), (list{"a commands! > b", "b commands! > c", "c none"}));
  EXPECT_EQ(p.outofdate, 2u);
  EXPECT_EQ(p.goals, std::vector<std::size_t>{0});
  EXPECT_EQ(p.nodes[2].time, 250);
  EXPECT_EQ(p.nodes[0].time, 300);
}

TEST_F(plantest, DiamondReachesTheSharedNodeOnce) {
  read("top : l r\n\tlink\nl : base\n\tmake l\nr : base\n\tmake r\n");
  fs.create("top", 500);
  fs.create("l", 100);
  fs.create("r", 400);
  fs.create("base", 300);
  plan p = planof({"top"});
  EXPECT_EQ(describe(p),
            (list{"top commands! > l r", "l commands! > base", "base none", "r commands > base"}));
  EXPECT_EQ(p.outofdate, 2u);
}

TEST_F(plantest, SuffixRuleFindsItsSourceWhetherOrNotItRuns) {
  read(".SUFFIXES: .asm .c .obj\n.c.obj:\n\tcc $<\n.asm.obj:\n\tasm $<\n"
       "prog : new.obj old.obj dep.obj\n\tlink\ndep.obj : src/dep.c dep.h\n");
  fs.create("prog", 500);
  fs.create("new.c", 300);  // no new.asm: the next suffix is tried
  fs.create("new.obj", 200);
  fs.create("old.asm", 100);
  fs.create("old.obj", 200);
  fs.create("src/dep.c", 100);
  fs.create("dep.obj", 200);
  fs.create("dep.h", 300);  // the rule's own dependency is newer
  EXPECT_EQ(described({"prog"}), (list{"prog commands! > new.obj old.obj dep.obj",
                                       "new.obj suffix! < new.c .c.obj", "new.c none",
                                       "old.obj suffix < old.asm .asm.obj", "old.asm none",
                                       "dep.obj suffix! > src/dep.c dep.h < src/dep.c .c.obj",
                                       "src/dep.c none", "dep.h none", "dep.asm none"}));
  // dep.obj is out of date through dep.h, so the engine also tries to make
  // the missing dep.asm first: a node that nothing points to.
}

TEST_F(plantest, MissingSourceIsPassedOverAndAMissingTargetIsAnError) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : x.obj y.obj\n\tlink\n");
  fs.create("x.c", 100);
  fs.create("y.obj", 100);  // y.c is missing: y.obj is a plain file
  EXPECT_EQ(described({"prog"}), (list{"prog commands! > x.obj y.obj",
                                       "x.obj suffix! < x.c .c.obj", "x.c none", "y.obj none"}));

  // Without y.obj nothing makes it: the engine's error, nothing planned.
  fs.files.erase("y.obj");
  outcome planned = planfails({"prog"});
  EXPECT_EQ(planned.err, "mk392: Don't know how to make y.obj\n");
  outcome made = make("prog");
  EXPECT_EQ(made.err, planned.err);
}

TEST_F(plantest, DefaultMakesWhatNothingElseMakes) {
  read("prog : rt.lib main.obj\n\tlink\n.DEFAULT:\n\tfetch $@\n");
  fs.create("prog", 500);
  fs.create("main.obj", 100);  // exists, and still goes to .DEFAULT
  plan p = planof({"prog"});
  EXPECT_EQ(describe(p), (list{"prog commands! > rt.lib main.obj", "rt.lib fallback!",
                               "main.obj fallback!"}));
  EXPECT_EQ(p.outofdate, 3u);
}

TEST_F(plantest, UpToDateTreePlansNothing) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : x.obj\n\tlink\nall : prog\n");
  fs.create("x.c", 100);
  fs.create("x.obj", 200);
  fs.create("prog", 300);
  fs.create("all", 400);
  plan p = planof({"all"});
  EXPECT_EQ(describe(p), (list{"all none > prog", "prog commands > x.obj",
                               "x.obj suffix < x.c .c.obj", "x.c none"}));
  EXPECT_EQ(p.outofdate, 0u);
}

TEST_F(plantest, RuleWithoutCommandsOrFileCountsAsMadeNow) {
  // group has no commands and no file: the engine gives it the time now,
  // which makes prog out of date when prog is older than now.
  read("prog : group\n\tlink\ngroup :\n");
  fs.create("prog", fresh->run.now - 1);
  EXPECT_EQ(described({"prog"}), (list{"prog commands! > group", "group none"}));
  fs.create("prog", fresh->run.now + 1);
  EXPECT_EQ(described({"prog"}), (list{"prog commands > group", "group none"}));
}

TEST_F(plantest, JustMadeTargetIsNotLookedAtAndOutdatesItsDependents) {
  read("prog : x.obj\n\tlink\nx.obj : x.c\n\tcc\n");
  fs.create("x.c", 300);
  fs.create("x.obj", 200);
  fs.create("prog", 250);
  const char* words[] = {"-W", "x.obj"};
  parseargs(fresh->run, 2, words);
  plan p = planof({"prog"});
  EXPECT_EQ(describe(p), (list{"prog commands! > x.obj", "x.obj justmade"}));
  EXPECT_EQ(p.outofdate, 1u);
}

TEST_F(plantest, GoalsShareTheirNodes) {
  read("g1 : lib\n\tlink g1\ng2 : lib\n\tlink g2\nlib :\n\tar lib\n");
  plan p = planof({"g1", "g2", "g1"});
  EXPECT_EQ(describe(p), (list{"g1 commands! > lib", "lib commands!", "g2 commands! > lib"}));
  EXPECT_EQ(p.goals, (std::vector<std::size_t>{0, 2, 0}));
  EXPECT_EQ(p.outofdate, 3u);
}

TEST_F(plantest, ChangesNothingAndIsTheSameUnderDryRunTouchAndQuestion) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nprog : x.obj\n\tlink\n.DEFAULT:\n\tx\n");
  fs.create("x.c", 300);
  fs.create("x.obj", 200);
  const list plain = described({"prog"});
  for (bool* flag : {&fresh->run.opts.dryrun, &fresh->run.opts.touch, &fresh->run.opts.question}) {
    *flag = true;
    EXPECT_EQ(described({"prog"}), plain);
    *flag = false;
  }
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(fs.touched.empty());
  EXPECT_TRUE(fs.created.empty());
  EXPECT_EQ(fs.files.size(), 2u);
  EXPECT_EQ(timeof("prog"), NOTIME);
  EXPECT_EQ(timeof("x.obj"), NOTIME);
  EXPECT_EQ(valueof("@"), "<none>");
  EXPECT_EQ(valueof("?"), "<none>");
}

TEST_F(plantest, CyclesEndTheRunAsTheEngineDoes) {
  for (const cyclecase& c : cyclecases) {
    SCOPED_TRACE(c.makefile);
    TearDown();
    SetUp();
    read(c.makefile);
    fs.create("x.c", 10);
    fs.create("x.obj", 5);
    EXPECT_EQ(planfails({c.goal}).err, c.message);
    EXPECT_EQ(make(c.goal).err, c.message);  // the plan left the records as they were
  }
}

TEST_F(plantest, ChainOfAHundredThousandAndACycleAtItsBottom) {
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) {
    rule* r = addrule(fresh->run, "t" + std::to_string(i));
    r->deps.push_back(addtarget(fresh->run, "t" + std::to_string(i + 1)));
    r->cmds.push_back(addcommand(fresh->run, "build"));
  }
  fs.create("t" + std::to_string(depth), 200);
  plan p = planof({"t0"});
  ASSERT_EQ(p.nodes.size(), static_cast<std::size_t>(depth + 1));
  EXPECT_EQ(p.outofdate, static_cast<std::size_t>(depth));
  EXPECT_EQ(p.nodes.back().name, "t" + std::to_string(depth));

  addrule(fresh->run, "t" + std::to_string(depth))->deps.push_back(addtarget(fresh->run, "t0"));
  outcome o = planfails({"t0"});
  const std::string tail = " -> t99999 -> t100000 -> t0\n";
  EXPECT_EQ(o.err.substr(0, 40), "mk392: Circular dependency: t0 -> t1 -> ");
  ASSERT_GT(o.err.size(), tail.size());
  EXPECT_EQ(o.err.substr(o.err.size() - tail.size()), tail);
}

TEST_F(plantest, RulesWithoutCommandsAreOutOfDateButRunNothing) {
  /// x.obj's suffix rule and .DEFAULT (which also takes x.c) have no
  /// commands: those targets are out of date, but only prog runs something.
  read(".SUFFIXES: .c .obj\n.c.obj:\nprog : x.obj rt.lib\n\tlink\n.DEFAULT:\n");
  fs.create("x.c", 100);
  plan p = planof({"prog"});
  EXPECT_EQ(describe(p), (list{"prog commands! > x.obj rt.lib", "x.obj suffix! < x.c .c.obj",
                               "x.c fallback!", "rt.lib fallback!"}));
  EXPECT_EQ(p.outofdate, 4u);
  EXPECT_EQ(p.runs, 1u);
  EXPECT_TRUE(p.nodes[0].runs);
  EXPECT_FALSE(p.nodes[1].runs);
}

TEST_F(plantest, PlanAheadEndsWhereTheRunWouldEndAndSaysNothing) {
  /// What comes before the missing target or the cycle is planned; what
  /// comes after is not.
  const struct {
    const char* makefile;
    std::size_t runs;
  } cases[] = {
      {"all : a b\n\tlink\na b :\n\tmake $@\n", 3},
      {"all : a missing b\n\tlink\na b :\n\tmake $@\n", 1},
      {"all : a b\n\tlink\na :\n\tmake a\nb : c\nc : b\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.makefile);
    TearDown();
    SetUp();
    read(c.makefile);
    plan p;
    outcome o = runcaptured(fresh->run, [&] { p = planahead(fresh->run, {"all"}); });
    EXPECT_FALSE(o.exited);
    EXPECT_EQ(o.out + o.err, "");
    EXPECT_EQ(p.runs, c.runs);
  }
}

// ---- The plan against the engine ------------------------------------------

struct agreecase {
  const char* what;
  const char* makefile;
  std::vector<std::pair<const char*, filetime_t>> files;
  list goals;
  list justmade;
};

/// What the plan marks out of date is exactly what the engine then runs,
/// when every command leaves a file newer than all the others.
TEST_F(plantest, PlanAgreesWithTheEngine) {
  const char* suffixes = ".SUFFIXES: .y .c .asm .obj\n.y.c:\n\tyacc\n.c.obj:\n\tcc\n.asm.obj:\n\tasm\n";
  const agreecase cases[] = {
      {"null build", "p : a.obj b.obj\n\tlink\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"b.obj", 300}, {"b.asm", 100}}, {"p"}, {}},
      {"one source changed", "p : a.obj b.obj\n\tlink\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 400}, {"b.obj", 300}, {"b.asm", 100}}, {"p"}, {}},
      {"header newer", "p : a.obj\n\tlink\na.obj : a.h\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"a.h", 400}}, {"p"}, {}},
      {"out of date makes a missing source",
       "p : a.obj\n\tlink\na.obj : a.h\n",
       {{"p", 500}, {"a.obj", 300}, {"a.y", 200}, {"a.h", 400}}, {"p"}, {}},
      {"phony group", "all : p q\np : q\n\tmake p\nq :\n\tmake q\n", {{"p", 100}}, {"all"}, {}},
      {"empty group gets now", "p : g\n\tlink\ng :\n", {{"p", 4000}}, {"p"}, {}},
      {"default", "p : x.lib a.obj\n\tlink\n.DEFAULT:\n\tget\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}}, {"p"}, {}},
      {"just made", "p : a.obj\n\tlink\na.obj : a.c\n\tcc\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}}, {"p"}, {"a.obj"}},
      {"two goals", "g1 : a.obj\n\tl1\ng2 : a.obj\n\tl2\n",
       {{"g1", 500}, {"g2", 100}, {"a.obj", 300}, {"a.c", 400}}, {"g1", "g2"}, {}},
      {"goal without a rule", "", {{"a.obj", 300}, {"a.c", 400}}, {"a.obj"}, {}},
  };
  for (const agreecase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    read(std::string(suffixes) + c.makefile);
    for (const auto& [name, time] : c.files) fs.create(name, time);
    for (const std::string& name : c.justmade) addtarget(fresh->run, name)->time = fresh->run.now;
    fs.clock = 10000;  // what a command makes is newer than every file

    plan p = planof(c.goals);
    std::set<std::string> planned;
    for (const plannode& n : p.nodes)
      if (n.outofdate) planned.insert(n.name);
    EXPECT_EQ(p.outofdate, planned.size());

    for (const std::string& goal : c.goals) {
      outcome o = make(goal);
      EXPECT_FALSE(o.exited) << o.err;
    }
    std::set<std::string> made;
    for (const std::string& line : ran) made.insert(line.substr(0, line.find(':')));
    EXPECT_EQ(planned, made);
  }
}

/// Through the caching disk of a run, which keeps its answers as long as
/// nothing changes, the plan is the one the disk itself gives: every node
/// with the same time, kind, edges and decision, targets the plan makes
/// (which count as made from then on) and names asked again included.
TEST_F(plantest, PlanThroughTheRunsCacheIsThePlanOfTheDisk) {
  const char* suffixes = ".SUFFIXES: .y .c .asm .obj\n.y.c:\n\tyacc\n.c.obj:\n\tcc\n.asm.obj:\n\tasm\n";
  const agreecase cases[] = {
      {"sources found, passed over and missing", "p : a.obj b.obj c.obj a.obj\n\tlink\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"b.obj", 300}, {"b.asm", 400}, {"c.obj", 300}},
       {"p"}, {}},
      {"a made target is newer for what follows", "p : m a.obj m\n\tlink\nm :\n\tmake m\na.obj : m\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"m", 100}}, {"p", "a.obj"}, {}},
      {"just made and a chain of sources", "p : a.obj b.obj\n\tlink\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"a.y", 250}, {"b.obj", 300}, {"b.c", 100}},
       {"p"}, {"b.obj"}},
  };
  for (const agreecase& c : cases) {
    SCOPED_TRACE(c.what);
    auto planned = [&](bool cached) {
      TearDown();
      SetUp();
      read(std::string(suffixes) + c.makefile);
      for (const auto& [name, time] : c.files) fs.create(name, time);
      for (const std::string& name : c.justmade) addtarget(fresh->run, name)->time = fresh->run.now;
      cachingdisk cache(fs);
      if (cached) fresh->run.setdisk(&cache);
      plan p = planof(c.goals);
      fresh->run.setdisk(&fs);
      list lines = describe(p);
      for (std::size_t i = 0; i < p.nodes.size(); ++i) lines[i] += " @" + std::to_string(p.nodes[i].time);
      return lines;
    };
    const list direct = planned(false);
    EXPECT_EQ(planned(true), direct);
    EXPECT_GE(direct.size(), 4u);
  }
}

/// What a made target outdates is decided once, by the walk: the plan
/// (--graph), -n, -q and a run agree, also where files are dated after
/// the start of the run or share a time. A run's commands write their
/// files just after its start (the disk's clock starts there).
TEST_F(plantest, PlanDryRunQuestionAndRunAgreeOnWhatAMadeTargetOutdates) {
  const filetime_t now = 5000;
  const char* chain = "top : mid\n\tlink\nmid : src\n\tcompile\n";
  const char* suffixes = ".SUFFIXES: .y .c .obj\n.y.c:\n\tyacc\n.c.obj:\n\tcc\n";
  const struct {
    const char* what;
    std::string makefile;
    std::vector<std::pair<const char*, filetime_t>> files;
    list goals;
    std::set<std::string> made;
  } cases[] = {
      {"a dependent dated an hour ahead", chain,
       {{"src", 300}, {"mid", 200}, {"top", now + 3600}}, {"top"}, {"mid"}},
      {"a dependent as new as the start", chain, {{"src", 300}, {"mid", 200}, {"top", now}},
       {"top"}, {"mid", "top"}},
      {"equal times", chain, {{"src", 300}, {"mid", 300}, {"top", 300}}, {"top"}, {}},
      {"a source remade, its object dated ahead",
       std::string(suffixes) + "prog : x.obj\n\tlink\n",
       {{"x.y", 300}, {"x.c", 200}, {"x.obj", now + 50}, {"prog", now + 100}}, {"prog"}, {"x.c"}},
      {"a goal named twice", chain, {{"src", 300}, {"mid", 200}, {"top", 400}}, {"mid", "top", "mid"},
       {"mid", "top"}},
      {"a name without a record walked twice", std::string(suffixes),
       {{"x.y", 300}, {"x.c", 200}, {"x.obj", 250}}, {"x.obj", "x.obj"}, {"x.c", "x.obj"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = [&] {
      TearDown();
      SetUp();
      read(c.makefile);
      for (const auto& [name, time] : c.files) fs.create(name, time);
      fs.clock = now;
    };
    auto names = [&] {
      std::set<std::string> made;
      for (const std::string& line : ran) made.insert(line.substr(0, line.find(':')));
      return made;
    };
    world();
    EXPECT_EQ(outofdate(planof(c.goals)), c.made) << "the plan";
    for (const char* mode : {"run", "-n", "-q"}) {
      world();
      fresh->run.opts.dryrun = mode[0] == '-';
      fresh->run.opts.question = mode[1] == 'q';
      std::size_t handed = 0;
      outcome o = runcaptured(fresh->run, [&] { handed = makegoals(fresh->run, c.goals); });
      EXPECT_FALSE(o.exited) << mode << ": " << o.err;
      if (mode[1] != 'q') {
        EXPECT_EQ(names(), c.made) << mode;
      }
      EXPECT_EQ(handed != 0, !c.made.empty()) << mode;
    }
  }
}

/// A suffix rule or .DEFAULT without commands hands the engine an empty
/// list: nothing runs, so the file keeps its time (or stays missing) and
/// what depends on it is judged by that, in the plan as in the run.
TEST_F(plantest, EmptyCommandListLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    const char* makefile;
    std::vector<std::pair<const char*, filetime_t>> files;
    list goals;
    list outofdate;  ///< handed on, in the order the engine hands them
    list runs;
  } cases[] = {
      {"suffix rule without commands", ".SUFFIXES: .c .obj\n.c.obj:\nprog : x.obj\n\tlink\n",
       {{"x.c", 300}, {"x.obj", 200}, {"prog", 250}}, {"prog"}, {"x.obj"}, {}},
      {".DEFAULT without commands", "prog : rt.lib\n\tlink\n.DEFAULT:\n",
       {{"rt.lib", 200}, {"prog", 250}}, {"prog"}, {"rt.lib"}, {}},
      {"missing, so the next goal's source is not there",
       ".SUFFIXES: .y .obj\n.y.obj:\n\tyacc\n.DEFAULT:\n", {{"b.obj", 200}}, {"b.y", "b.obj"},
       {"b.y", "b.obj"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    read(c.makefile);
    for (const auto& [name, time] : c.files) fs.create(name, time);
    fs.clock = 10000;
    plan p = planof(c.goals);
    std::set<std::string> planned, running;
    for (const plannode& n : p.nodes) {
      if (n.outofdate) planned.insert(n.name);
      if (n.runs) running.insert(n.name);
    }
    EXPECT_EQ(planned, std::set<std::string>(c.outofdate.begin(), c.outofdate.end()));
    EXPECT_EQ(running, std::set<std::string>(c.runs.begin(), c.runs.end()));

    /// The fixture's runner would give a target a file even for an empty
    /// list; the real runner runs nothing.
    for (const std::string& name : c.outofdate)
      if (std::find(c.runs.begin(), c.runs.end(), name) == c.runs.end()) nofile.insert(name);
    for (const std::string& goal : c.goals) EXPECT_FALSE(make(goal).exited);
    list handed;
    for (const std::string& line : ran) handed.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(handed, c.outofdate);
  }
}

// ---- Parallel builds that part from the plan ---------------------------------
//
// The plan follows a serial run, and a parallel build takes the same
// decisions. While a frame waits for commands, the parallel walk goes on
// with what comes after it, so a suffix search could meet its source in
// another state than a serial run does: still being made, already
// examined (the update result 1), or counted as examined. It waits for a
// source being made, and a later call waits before it examines a name
// that the waiting search may still examine first.

/// The suffix search of x.obj meets x.c while the commands that make it
/// have not run: it waits for them, as a serial run makes x.c first and
/// then x.obj from it.
TEST_F(jobstest, SuffixSearchWaitsForItsSourceBeingMade) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tbuild $@\nall : x.c x.obj\n\tbuild all\n"
       "x.c :\n\tbuild x.c\n");
  outcome o = build({"all"});
  EXPECT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (std::vector<std::string>{"start build x.c", "end build x.c",
                                                   "start build x.obj", "end build x.obj",
                                                   "start build all", "end build all"}));
}

/// x.obj waits for j; meanwhile the goal x.c is reserved for x.obj's
/// suffix search, which a serial run does first. When j is made, the
/// search calls x.c, whose rule calls x.obj: the run ends with the cycle
/// as a serial run does, met from x.obj's side.
TEST_F(jobstest, CycleThroughAWaitingFrameEndsTheRun) {
  const char* makefile = ".SUFFIXES: .c .obj\n.c.obj:\n\tbuild $@\nx.obj : j\nj :\n\tbuild j\n"
                         "x.c : x.obj\n\tbuild x.c\n";
  const char* cycle = "mk392: Circular dependency: x.obj -> x.c -> x.obj\n";
  read(makefile);
  fs.create("x.c", 100);
  fresh->run.opts.jobs = 1;
  outcome serial = build({"x.obj", "x.c"});
  EXPECT_NE(serial.err.find(cycle), std::string::npos) << serial.err;
  TearDown();
  SetUp();
  read(makefile);
  fs.create("x.c", 100);
  outcome o = build({"x.obj", "x.c"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(cycle), std::string::npos) << o.err;
}

/// a.obj (a rule without commands) is out of date once j is made, so its
/// suffix search asks for the missing a.c, which nothing makes and which it
/// does not require: a.c counts as examined from then on, and all, which
/// requires it, goes on. Under -j, a.obj waits for j while all reaches a.c:
/// it waits in turn, for a.c is the source a.obj's search may examine.
TEST_F(jobstest, FileASuffixSearchExaminedIsNotRequiredFirst) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tbuild $@\nall : a.obj a.c\n\tbuild all\n"
       "a.obj : j\nj :\n\tbuild j\n");
  outcome o = build({"all"});
  EXPECT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (std::vector<std::string>{"start build j", "end build j",
                                                   "start build all", "end build all"}));
}

/// b.c is out of date once j is made; its suffix search calls b.y, which is
/// up to date: the result 0 of its first examination passes the suffix rule
/// over, and nothing makes b.c. Under -j the goal b.y waits while b.c
/// waits for j, so the search gets the result of the first examination.
TEST_F(jobstest, SuffixSearchGetsTheResultOfTheFirstExamination) {
  read(".SUFFIXES: .y .c\n.y.c:\n\tyacc $@\nb.c : j\nj :\n\tbuild j\nb.y :\n\tbuild b.y\n");
  fs.create("b.c", 200);
  fs.create("b.y", 200);
  outcome o = build({"b.c", "b.y"});
  EXPECT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (std::vector<std::string>{"start build j", "end build j"}));
}
