// The progress line on a fake terminal, during parallel builds on the fake
// disk with commands that end in the order a test chooses.
#include "progress.h"

#include <gtest/gtest.h>

#include "host.h"
#include "jobs_testing.h"
#include "messages.h"

namespace {

using list = std::vector<std::string>;

struct faketerminal : progressterminal {
  bool can = true;
  int width = 80;
  bool canshow() override { return can; }
  int columns() override { return width; }
};

/// Standard output with the line made visible: "\r" as '{' and the erase
/// to the end of the line as '}', so "{[1/2] x}" is the line drawn and
/// "{}" the line taken off the screen.
std::string visible(const std::string& out) {
  std::string v;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "\x1b[K") == 0) {
      v += '}';
      i += 2;
    } else {
      v += out[i] == '\r' ? '{' : out[i];
    }
  }
  return v;
}

/// The texts of the line, in the order drawn.
list drawn(const std::string& out) {
  list texts;
  const std::string v = visible(out);
  for (std::size_t at = v.find('{'); at != std::string::npos; at = v.find('{', at + 1)) {
    std::size_t end = v.find('}', at);
    if (end > at + 1) texts.push_back(v.substr(at + 1, end - at - 1));
  }
  return texts;
}

class progresstest : public jobstest {
 protected:
  faketerminal term;
  std::unique_ptr<progressline> line;
  void SetUp() override {
    jobstest::SetUp();
    line = std::make_unique<progressline>(term);
    fresh->run.status = line.get();
  }
  void TearDown() override {
    jobstest::TearDown();
    line.reset();
  }
  /// A build with standard error joined to standard output (-w), so that
  /// the output shows where mk392's messages go.
  outcome buildjoined(const list& goals) {
    return runcaptured(fresh->run, [&] {
      host::joinstderr();
      makegoals(fresh->run, goals);
    });
  }
};

}  // namespace

TEST_F(progresstest, LineIsDrawnBeforeEachWaitAndLeavesTheScreenForEveryBlock) {
  read("all : ta tb\n\tbuild all\nta : tc\n\tbuild ta\ntb :\n\tbuild tb\ntc :\n\tbuild tc\n");
  starter.pick = first("build tb");
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  /// Before the first wait tc and tb have started; tb ends first. At the
  /// end the line is off the screen.
  EXPECT_EQ(visible(o.out),
            "{[0/4] tb}{}build tb\nout: build tb\n"
            "{[1/4] tb}{}build tc\nout: build tc\n"
            "{[2/4] ta}{}build ta\nout: build ta\n"
            "{[3/4] all}{}build all\nout: build all\n");
  EXPECT_EQ(o.err, "err: build tb\nerr: build tc\nerr: build ta\nerr: build all\n");
}

TEST_F(progresstest, OutputIsTheSameUnlessEveryConditionHolds) {
  const char* text = "all : ta tb\n\tbuild all\nta tb :\n\tbuild $@\n";
  const struct {
    const char* what;
    bool terminal;
    bool silent;
    int jobs;
  } cases[] = {
      {"no terminal", false, false, 2},
      {"-s", true, true, 2},
      {"-j 1", true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string plain;
    for (bool terminal : {false, c.terminal}) {
      TearDown();
      SetUp();
      read(text);
      term.can = terminal;
      fresh->run.opts.silent = c.silent;
      fresh->run.opts.jobs = c.jobs;
      if (c.jobs == 1) setcommandrunner(fresh->run, record);
      outcome o = build({"all"});
      ASSERT_FALSE(o.exited) << o.err;
      if (!terminal) plain = o.out + o.err;
      EXPECT_EQ(o.out + o.err, plain);
    }
    EXPECT_EQ(plain.find_first_of("\r\x1b"), std::string::npos);
  }
}

TEST_F(progresstest, TotalShrinksWhenACommandLeavesItsTargetOlderThanPlanned) {
  /// The plan expects lib, prog and other to run. "keep lib" leaves lib
  /// as old as it was, so prog is up to date after all.
  read("all : other\nother : prog\n\tbuild other\nprog : lib\n\tbuild prog\n"
       "lib : src\n\tkeep lib\n");
  fs.create("src", 300);
  fs.create("lib", 200);
  fs.create("prog", 400);
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(visible(o.out),
            "{[0/3] lib}{}keep lib\nout: keep lib\n{[1/2] other}{}build other\nout: build other\n");
}

TEST_F(progresstest, TotalGrowsForATargetTriedAgainAndDoneNeverPassesIt) {
  /// Under -k bad fails; b's call for it waits for a's and then tries it
  /// again, which the plan did not expect.
  read("all : a b\na : bad\n\tbuild a\nb : bad\n\tbuild b\nbad :\n\tfail bad\n");
  fresh->run.opts.keepgoing = true;
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(starter.log, (list{"start fail bad", "end fail bad", "start fail bad", "start build a",
                               "end fail bad", "start build b", "end build a", "end build b"}));
  EXPECT_EQ(drawn(o.out), (list{"[0/3] bad", "[1/4] a", "[2/4] b", "[3/4] b"}));
}

TEST_F(progresstest, NestedRunAddsItsPlanToTheCount) {
  const std::string sub = readnested();
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  /// ta's nested make waits for tb; ta's block so far comes before the
  /// nested run, whose two targets join the count of two. s2 is the last
  /// target that started while ta's last command runs.
  EXPECT_EQ(visible(o.out),
            "{[0/2] tb}{}build tb\nout: build tb\nbuild ta0\nout: build ta0\nmk392 -r -f " + sub +
                " inner\n{[1/4] s2}{}build s1\nout: build s1\n{[2/4] s2}{}build s2\nout: build s2\n"
                "{[3/4] s2}{}build ta\nout: build ta\n");
}

/// What a nested make's copy counted joins the count of the build that
/// counts, and is drawn at the next wait; a build that does not count
/// (-s) takes none of it, and tells a copy not to count.
TEST_F(progresstest, CountOfANestedCopyJoinsTheLine) {
  line->nestedprogress(5, 1, "lost");
  EXPECT_FALSE(line->counts());
  const auto none = [] { return list{}; };
  const auto two = [] { return list{"ta", "tb"}; };
  outcome o = runcaptured(fresh->run, [&] {
    line->buildstarted(false, false, two);
    line->targetbegun("ta");
    line->waiting();
    line->nestedprogress(3, 1, "inner");
    line->waiting();
    line->nestedprogress(-1, 1, "");
    line->waiting();
    line->buildstarted(true, true, none);
    EXPECT_FALSE(line->counts());
    line->nestedprogress(7, 7, "silent");
    line->buildended();
    line->targetended();
    line->waiting();
    line->buildended();
  });
  EXPECT_EQ(drawn(o.out), (list{"[0/2] ta", "[1/5] inner", "[2/4] inner", "[3/4] inner"}));
}

TEST_F(progresstest, FailureLeavesTheLineBelowTheMessages) {
  read("all : ta tb\nta :\n\tfail ta\ntb :\n\tbuild tb\n");
  outcome o = buildjoined({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(visible(o.out),
            "{[0/2] tb}{}fail ta\nout: fail ta\nerr: fail ta\n"
            "mk392: *** Error code 1.\nmk392: ta removed.\n"
            "{[1/2] tb}{}build tb\nout: build tb\nerr: build tb\n"
            "{[2/2] tb}\n");
}

TEST_F(progresstest, FatalErrorAndInterruptTakeTheLineOffFirst) {
  /// ta's second command cannot be expanded: the message comes while the
  /// line is on the screen, after the wait for its first command.
  read("all : ta tb\nta :\n\tbuild ta\n\tbuild $(bad\ntb :\n\tbuild tb\n");
  starter.pick = first("build ta");
  outcome o = buildjoined({"all"});
  EXPECT_TRUE(o.exited);
  /// The way out waits for tb and writes both blocks; the line stays.
  EXPECT_EQ(visible(o.out),
            "{[0/2] tb}{}mk392: Improper macro.\nbuild \n"
            "build ta\nout: build ta\nerr: build ta\nbuild tb\nout: build tb\nerr: build tb\n"
            "{[0/2] tb}\n");

  TearDown();
  SetUp();
  read("all : ta tb\nta tb :\n\tbuild $@\n");
  starter.statuses["build ta"] = 130;
  starter.statuses["build tb"] = 130;
  starter.pick = [](const std::vector<fakestarter::child>&) {
    interrupted = 1;
    return std::size_t{0};
  };
  o = buildjoined({"all"});
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(visible(o.out),
            "{[0/2] tb}{}build ta\nout: build ta\nerr: build ta\n"
            "mk392: *** Error code 130.\nmk392: ta removed.\n"
            "build tb\nout: build tb\nerr: build tb\n"
            "mk392: *** Error code 130.\nmk392: tb removed.\n"
            "\nmk392: ***Interrupt.\n{[0/2] tb}\n");
}

TEST_F(progresstest, LineIsCutToTheWidthAndNeverGoesOverAnUnfinishedLine) {
  const struct {
    int width;
    const char* name;
    const char* shown;
  } cases[] = {
      {80, "averylongname", "[0/1] averylongname"},
      {12, "averylongname", "[0/1] averyl"},
      {0, "averylongname", "[0/1] averylongname"},
      {8, "\xc3\xb1\xc3\xb1\xc3\xb1", "[0/1] \xc3\xb1\xc3\xb1"},
      {80, "a\x1b[2Jb", "[0/1] a?[2Jb"},  // a name cannot move the cursor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TearDown();
    SetUp();
    term.width = c.width;
    read(std::string(c.name) + " :\n\tbuild $@\n");
    outcome o = build({c.name});
    ASSERT_FALSE(o.exited) << o.err;
    EXPECT_EQ(drawn(o.out), list{c.shown});
  }

  /// A block whose last line has no end: the line comes back below it.
  TearDown();
  SetUp();
  read("all : ta tb\nta :\n\tpartial ta\ntb :\n\tbuild tb\n");
  starter.pick = first("partial ta");
  outcome o = build({"all"});
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(visible(o.out),
            "{[0/2] tb}{}partial ta\nout: partial ta\n{[1/2] tb}{}build tb\nout: build tb\n");
}

TEST_F(progresstest, PlannedTotalIsWhatTheParallelBuildRuns) {
  /// Every command leaves its target newer than every file, so the plan
  /// is right from the start: the total never changes, and at the end done
  /// is the total and the number of targets that ran.
  const char* suffixes = ".SUFFIXES: .y .c .asm .obj\n.y.c:\n\tbuild $@\n.c.obj:\n\tbuild $@\n"
                         ".asm.obj:\n\tbuild $@\n";
  const struct {
    const char* what;
    const char* makefile;
    std::vector<std::pair<const char*, filetime_t>> files;
    list goals;
  } cases[] = {
      {"one source changed", "p : a.obj b.obj\n\tbuild p\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 400}, {"b.obj", 300}, {"b.asm", 100}}, {"p"}},
      {"out of date makes a missing source", "p : a.obj\n\tbuild p\na.obj : a.h\n",
       {{"p", 500}, {"a.obj", 300}, {"a.y", 200}, {"a.h", 400}}, {"p"}},
      {"diamond", "top : l r\n\tbuild top\nl r : base\n\tbuild $@\nbase :\n\tbuild base\n",
       {{"top", 500}, {"l", 400}, {"r", 400}}, {"top"}},
      {"header newer", "p : a.obj\n\tbuild p\na.obj : a.h\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}, {"a.h", 400}}, {"p"}},
      {"default", "p : x.lib a.obj\n\tbuild p\n.DEFAULT:\n\tbuild $@\n",
       {{"p", 500}, {"a.obj", 300}, {"a.c", 200}}, {"p"}},
      {"a suffix rule without commands", ".SUFFIXES: .lst\n.c.lst:\np : a.lst\n\tbuild p\n"
       "a.c : a.h\n\tbuild a.c\n",
       {{"a.c", 100}, {"a.h", 200}}, {"p"}},
      {"two goals", "g1 : a.obj\n\tbuild g1\ng2 : a.obj\n\tbuild g2\n",
       {{"g1", 500}, {"g2", 100}, {"a.obj", 300}, {"a.c", 400}}, {"g1", "g2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    read(std::string(suffixes) + c.makefile);
    for (const auto& [name, time] : c.files) fs.create(name, time);
    fs.clock = 10000;
    fresh->run.opts.jobs = 3;
    outcome o = build(c.goals);
    ASSERT_FALSE(o.exited) << o.err;
    outcome end = runcaptured(fresh->run, [this] { fresh->run.status->leave(1); });
    const std::size_t ran = starter.log.size() / 2;
    ASSERT_GT(ran, 0u);
    const std::string total = "/" + std::to_string(ran) + "] ";
    for (const std::string& text : drawn(o.out)) EXPECT_NE(text.find(total), std::string::npos) << text;
    EXPECT_EQ(visible(end.out).substr(0, 2 + total.size() + std::to_string(ran).size()),
              "{[" + std::to_string(ran) + total);
  }
}

TEST_F(progresstest, TargetsTheCacheServedCountAsDoneAndApart) {
  outcome o = runcaptured(fresh->run, [&] {
    line->buildstarted(false, false, [] { return list{"a", "b", "c"}; });
    line->targetcached("a");
    line->targetbegun("b");
    line->waiting();
    line->targetended();
    line->targetcached("c");
    line->waiting();
    line->buildended();
  });
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(drawn(o.out), (list{"[1/3, 1 from the cache] b", "[3/3, 2 from the cache] c"}));
}

/// Every write of the writer takes the line off the screen first, and the
/// line comes back below a line the writing left unfinished; what goes to
/// standard error lands after what went to standard output before it.
TEST_F(progresstest, TheWriterTakesTheLineOffAndKnowsHowItsTextEnded) {
  const auto one = [] { return list{"a"}; };
  outcome o = runcaptured(fresh->run, [&] {
    host::joinstderr();
    line->buildstarted(false, false, one);
    line->targetbegun("a");
    line->waiting();
    fresh->run.status->say("half");
    line->waiting();
    fresh->run.status->sayline("whole");
    line->waiting();
    fresh->run.status->say("out\n");
    fresh->run.status->tell("err\n");
    line->waiting();
    warning(fresh->run, "careful");
    line->buildended();
  });
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(visible(o.out),
            "{[0/1] a}{}half\n{[0/1] a}{}whole\n{[0/1] a}{}out\nerr\n{[0/1] a}{}careful (warning)\n");
}
