// The state of a run's builds: the decision of the walk's policies on the
// fake disk, what is recorded, and the sums of command lines.
#include "keeprun.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "mainflow_testing.h"
#include "plan.h"
#include "suffixes.h"

using list = std::vector<std::string>;

namespace {

/// The engine's fixture with a state that lives in memory only (its file
/// is in no directory, and it is never saved), kept across restarts as the
/// state file is from one run to the next.
class keeptest : public enginetest {
 protected:
  std::shared_ptr<keepstate> state;

  void SetUp() override {
    enginetest::SetUp();
    state = std::make_shared<keepstate>();
    state->load("/nonexistent/keeprun_test/.mk392.state", keepstate::access::readonly);
    fresh->run.keep = state;
  }
  /// A fresh run that reads `text`, with the state, the disk and the
  /// clock as they are.
  void again(const std::string& text) {
    restart();
    fresh->run.keep = state;
    ran.clear();
    locals.clear();
    read(text);
  }
  /// The files the state remembers for `target`, joined by blanks.
  std::string kept(const std::string& target) {
    const keptrecord* r = state->find(target);
    if (r == nullptr) return "<none>";
    std::string out;
    for (std::string_view f : state->files(*r)) out.append(f).append(" ");
    return out;
  }
};

const char* const rulemk = "t : d\n\tbuild t $(FLAGS)\n";

}  // namespace

// ---- The decision -------------------------------------------------------------

TEST_F(keeptest, ATargetTheStateDoesNotKnowIsMadeOnceThenKept) {
  read(rulemk);
  fs.create("t", 300);
  fs.create("d", 100);
  fresh->run.opts.debug = 1;
  outcome o = make("t");
  EXPECT_EQ(o.out, "t: not in the state\n");
  EXPECT_EQ(ran, list{"t: build t $(FLAGS)"});
  EXPECT_EQ(kept("t"), "d ");
  again(rulemk);
  EXPECT_EQ(result("t"), 1);
  EXPECT_TRUE(ran.empty());
}

TEST_F(keeptest, ChangedCommandLinesMakeTheTargetAgainAndBack) {
  read(rulemk);
  fs.create("t", 300);
  fs.create("d", 100);
  result("t");
  struct row {
    const char* flags;  ///< on the command line; empty: none
    bool made;
  };
  for (const row r : {row{"-x", true}, row{"-x", false}, row{"", true}, row{"", false}}) {
    SCOPED_TRACE(r.flags);
    again(rulemk);
    if (*r.flags != '\0') definemacro(fresh->run, std::string("FLAGS=") + r.flags, true);
    fresh->run.opts.debug = 1;
    outcome o = make("t");
    EXPECT_EQ(o.out, r.made ? "t: command lines changed\n" : "");
    EXPECT_EQ(ran.size(), r.made ? 1u : 0u);
  }
}

/// An edit: the file gets other bytes and a new time.
void edit(fakedisk& fs, const std::string& name, const std::string& bytes) {
  fs.create(name, fs.tick() + 10);
  fs.contents[name] = bytes;
}

TEST_F(keeptest, WhatATargetWasMadeFromDecidesByItsBytes) {
  struct row {
    const char* what;
    std::function<void(fakedisk&)> change;
    const char* said;  ///< the -d line; empty: up to date
  };
  const row rows[] = {
      {"nothing", [](fakedisk&) {}, ""},
      {"a touch", [](fakedisk& fs) { fs.create("h2", fs.tick() + 5000); }, ""},
      {"a time put back", [](fakedisk& fs) { fs.create("h1", 1); }, ""},
      {"an edit", [](fakedisk& fs) { edit(fs, "h2", "other"); }, "t: h2 (reported) changed\n"},
      {"an edit put back in time",
       [](fakedisk& fs) {
         fs.create("h1", 1);
         fs.contents["h1"] = "older";
       },
       "t: h1 (reported) changed\n"},
      {"the dependency edited", [](fakedisk& fs) { edit(fs, "d", "dd"); }, "t: d changed\n"},
      {"the dependency touched", [](fakedisk& fs) { fs.create("d", fs.tick() + 5000); }, ""},
      {"one gone", [](fakedisk& fs) { fs.files.erase("h1"); }, "t: h1 (reported) is gone\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    TearDown();
    SetUp();
    reported["t"] = "h1 h2";
    read(rulemk);
    fs.create("d", 100);
    fs.create("h1", 50);
    fs.create("h2", 60);
    fs.contents["h1"] = "one";
    result("t");
    ASSERT_EQ(kept("t"), "d h1 h2 ");
    r.change(fs);
    again(rulemk);
    fresh->run.opts.debug = 1;
    outcome o = make("t");
    // -d shows the comparison of times the walk makes, then the state's line.
    std::string said = o.out;
    if (said.find(" older than ") != std::string::npos) said = said.substr(said.find('\n') + 1);
    EXPECT_EQ(said, r.said);
    EXPECT_EQ(ran.size(), *r.said != '\0' ? 1u : 0u);
    // A reported file is no dependency: $? and $! never name it.
    if (!locals.empty()) {
      EXPECT_EQ(locals[0].find('h'), std::string::npos) << locals[0];
      EXPECT_NE(locals[0].find("!=d "), std::string::npos) << locals[0];
    }
    // Made again: the next run has nothing to do, also after a gone file,
    // which is kept as absent until it comes back.
    again(rulemk);
    result("t");
    EXPECT_TRUE(ran.empty());
  }
}

TEST_F(keeptest, AFileThatWasAbsentMakesTheTargetOnceItExists) {
  reported["t"] = "h1";
  read(rulemk);
  fs.create("d", 100);
  fs.create("h1", 50);
  result("t");
  fs.files.erase("h1");
  for (int round = 0; round < 2; ++round) {
    again(rulemk);
    result("t");
    EXPECT_EQ(ran.size(), round == 0 ? 1u : 0u);  // once, then kept as absent
  }
  fs.create("h1", 10);
  again(rulemk);
  fresh->run.opts.debug = 1;
  outcome o = make("t");
  EXPECT_EQ(o.out, "t: h1 (reported) exists now\n");
}

TEST_F(keeptest, ADependencyRemadeWithTheSameBytesSparesWhatIsMadeFromIt) {
  const std::string mkfile = "prog : a.o\n\tlink\na.o : a.c\n\tcc a\n";
  read(mkfile);
  fs.create("a.c", 100);
  result("prog");
  ASSERT_EQ(ran, (list{"a.o: cc a", "prog: link"}));
  edit(fs, "a.c", "/* a comment */");
  samebytes.insert("a.o");
  // -q and -n cannot know how a.o comes out: they count the link.
  again(mkfile);
  plan p = makeplan(fresh->run, {"prog"});
  list runs;
  for (const plannode& n : p.nodes)
    if (n.runs) runs.push_back(n.name);
  EXPECT_EQ(runs, (list{"prog", "a.o"}));
  again(mkfile);
  fresh->run.opts.dryrun = true;
  result("prog");
  EXPECT_EQ(ran, (list{"a.o: cc a", "prog: link"}));
  again(mkfile);
  result("prog");
  EXPECT_EQ(ran, list{"a.o: cc a"});
  again(mkfile);
  result("prog");
  EXPECT_TRUE(ran.empty());
  // Other bytes: the link runs.
  samebytes.clear();
  edit(fs, "a.c", "int a;");
  again(mkfile);
  result("prog");
  EXPECT_EQ(ran, (list{"a.o: cc a", "prog: link"}));
}

TEST_F(keeptest, ATouchedFileIsReadOnceAndThenRecordedWithItsNewTime) {
  reported["t"] = "h1";
  read(rulemk);
  fs.create("d", 100);
  fs.create("h1", 50);
  result("t");
  fs.create("h1", fs.tick() + 100);  // touched
  again(rulemk);
  result("t");
  EXPECT_TRUE(ran.empty());
  const keptrecord* r = state->find("t");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(state->versions(*r)[1]->time, fs.files["h1"]);
}

TEST_F(keeptest, SuffixRuleTargetsAreDecidedFromTheStateToo) {
  const std::string mkfile = ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $(CFLAGS) $<\nall : x.obj\n";
  read(mkfile);
  reported["x.obj"] = "x.c x.h";
  fs.create("x.c", 100);
  fs.create("x.h", 100);
  fs.create("x.obj", 200);
  fresh->run.opts.debug = 1;
  outcome o = make("all");
  EXPECT_EQ(o.out, "x.obj: not in the state\nall (0x80000000) older than x.obj (0x00000000.000001001)\n");
  EXPECT_EQ(ran, list{"x.obj: cc $(CFLAGS) $<"});
  EXPECT_EQ(kept("x.obj"), "x.c x.h ");
  again(mkfile);
  result("all");
  EXPECT_TRUE(ran.empty());
  edit(fs, "x.h", "/* x */");
  again(mkfile);
  result("all");
  EXPECT_EQ(ran, list{"x.obj: cc $(CFLAGS) $<"});
  again(mkfile);
  definemacro(fresh->run, "CFLAGS=-g", true);
  result("all");
  EXPECT_EQ(ran, list{"x.obj: cc $(CFLAGS) $<"});
}

TEST_F(keeptest, ALineNamingTheNewerDependenciesComparesAlikeNextTime) {
  // After a run that saw a newer, $? named it; the next run, where none is
  // newer, does not take the line as changed.
  const std::string mkfile = "lib : a b\n\tar lib $? $(?F) -- $! $(!F)\n";
  read(mkfile);
  fs.create("lib", 300);
  fs.create("a", 400);
  fs.create("b", 100);
  result("lib");
  ASSERT_EQ(locals, list{"@=lib *= <= ?=a  !=a b "});
  again(mkfile);
  result("lib");
  EXPECT_TRUE(ran.empty());
}

TEST_F(keeptest, FailedOrAbandonedTargetsAreNotKept) {
  read(rulemk);
  fs.create("d", 100);
  result("t");
  ASSERT_NE(state->find("t"), nullptr);
  // Made again (an edited dependency) and abandoned under -k: forgotten.
  edit(fs, "d", "dd");
  again(rulemk);
  fresh->run.opts.keepgoing = true;
  failing.insert("t");
  EXPECT_EQ(result("t"), 0);
  EXPECT_EQ(state->find("t"), nullptr);
}

TEST_F(keeptest, DryRunAndQuestionDecideButKeepNothing) {
  read(rulemk);
  fs.create("t", 300);
  fs.create("d", 100);
  fresh->run.opts.dryrun = true;
  EXPECT_EQ(result("t"), 1);
  EXPECT_EQ(ran, list{"t: build t $(FLAGS)"});
  EXPECT_EQ(state->size(), 0u);
  again(rulemk);
  fresh->run.opts.dryrun = fresh->run.opts.question = true;
  std::size_t handed = 0;
  outcome o = runcaptured(fresh->run, [&] { handed = makegoals(fresh->run, {"t"}); });
  EXPECT_EQ(handed, 1u);
  EXPECT_EQ(state->size(), 0u);
}

TEST_F(keeptest, DefaultTargetsAreNotKept) {
  // .DEFAULT's commands run whenever they are reached; a record that the
  // target had from a rule of its own is forgotten.
  keepviewfiles files(fresh->run, fresh->run.disk());
  state->record("x", sumlines({"old"}), {}, {}, 1, files);
  read(".DEFAULT :\n\tmake $@\nall : x\n");
  fs.create("x", 100);
  result("all");
  EXPECT_EQ(ran, (list{"x: make $@", "all: make $@"}));
  EXPECT_EQ(state->find("x"), nullptr);
}

TEST_F(keeptest, ThePlanTakesTheSameDecision) {
  const std::string mkfile = "prog : a.o b.o\n\tlink\na.o :\n\tcc a\nb.o :\n\tcc b\n";
  read(mkfile);
  reported["a.o"] = "a.h";
  fs.create("a.h", 50);
  for (const char* n : {"a.o", "b.o"}) fs.create(n, 100);
  fs.create("prog", 200);
  result("prog");  // none in the state: each is made once
  edit(fs, "a.h", "/* a */");
  again(mkfile);
  plan p = makeplan(fresh->run, {"prog"});
  list runs;
  for (const plannode& n : p.nodes)
    if (n.runs) runs.push_back(n.name);
  EXPECT_EQ(runs, (list{"prog", "a.o"}));
  result("prog");
  EXPECT_EQ(ran, (list{"a.o: cc a", "prog: link"}));
}

TEST_F(keeptest, NoStateNoDecision) {
  fresh->run.keep.reset();
  read(rulemk);
  fs.create("t", 300);
  fs.create("d", 100);
  EXPECT_EQ(result("t"), 1);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(state->size(), 0u);
}

// ---- The sums of command lines -------------------------------------------------

/// The sum as the commands would see them: the local macros defined as
/// setlocals defines them, $? empty and $! the dependency list, each text
/// expanded.
linesum expandedsum(readrun& run, const walkframe& f, const std::vector<command*>& cmds,
                    commandsof how) {
  setlocals(run, how == commandsof::own ? std::string() : std::string(f.stem()),
            how == commandsof::suffix ? f.src() : std::string(), f.name);
  if (f.r != nullptr) {
    std::string all;
    for (const target* d : f.r->deps) all += d->name + " ";
    setmacro(run, "?", "", 0);
    setfilelist(run, "?", "");
    setmacro(run, "!", all, 0);
    setfilelist(run, "!", all);
  }
  linesum sum;
  for (const command* c : cmds) sum.add(expand(run, c->text));
  return sum;
}

TEST_F(keeptest, SumsAreThoseOfTheExpandedLines) {
  const char* const texts[] = {
      "cc392 -c $(CFLAGS) -o $@ $<",
      "$* $(*F) $(*D) ${@F} $(@D) $(<F) ${<D} $$HOME $X$(UNDEFINED)${Y}",
      "$? $(?F) -- $! $(!F)",
      "echo $(LATER)",                   // a value that expands further
      "echo $(separate \",\" $@ $<)",   // a function call
      "echo $($(NAME))",                 // a computed name
      "echo $(@",                        // a reference left open (ends the run)
  };
  setmacro(fresh->run, "$", "$", 0);
  read("CFLAGS = -Ms -Iinc\nX = x\nY = {y}\nLATER = $(CFLAGS) $$@\nNAME = X\n"
       "sub/t.obj : sub/t.c dir\\h.h\n");
  rule* r = findrule(fresh->run, "sub/t.obj");
  for (const char* text : texts) {
    for (commandsof how : {commandsof::own, commandsof::suffix}) {
      SCOPED_TRACE(std::string(text) + (how == commandsof::own ? " (own)" : " (suffix)"));
      command c;
      c.text = text;
      const std::vector<command*> cmds{&c, &c};
      walkframe f;
      walkframe::searching search;
      f.reset(walkframe::implied, "sub/t.obj", false);
      f.r = r;
      f.search = &search;
      search.stem = splitsuffix(f.name).stem;
      search.src = "sub/t.c";
      keepsums sums;
      outcome want, got;
      linesum expected, summed;
      want = runcaptured(fresh->run, [&] { expected = expandedsum(fresh->run, f, cmds, how); });
      got = runcaptured(fresh->run, [&] { summed = sums.sum(fresh->run, f, cmds, how); });
      EXPECT_EQ(got.exited, want.exited);
      EXPECT_EQ(got.err, want.err);
      if (!want.exited) {
        EXPECT_EQ(summed, expected);
        // Asked again (the pieces known now), the same.
        EXPECT_EQ(sums.sum(fresh->run, f, cmds, how), expected);
      }
    }
  }
}

TEST_F(keeptest, OneSumOfManyTargetsInARowIsEachTargetsOwn) {
  /// One sum for the targets of a walk: the same commands for several
  /// targets, commands of other texts between them, and a command whose
  /// text changed, each summed as its lines expand for its own target.
  setmacro(fresh->run, "$", "$", 0);
  read("TOOL = cc -o $@ $*\na.obj : a.c\nb.obj : b.c x.h\nsub/c.obj : sub/c.c\n");
  command plain, viatable, deps, changing;
  plain.text = "cc392 -c -o $@ $<";
  viatable.text = "$(TOOL) $<";
  deps.text = "echo $? $(!F) $(@D)";
  changing.text = "echo $@";
  const std::vector<command*> one{&plain}, two{&viatable}, three{&deps, &plain}, four{&changing};
  keepsums sums;
  struct {
    const std::vector<command*>* cmds;
    const char* target;
    commandsof how;
    const char* newtext;  ///< `changing` gets this text first, when given
  } steps[] = {
      {&one, "a.obj", commandsof::suffix, nullptr},
      {&one, "b.obj", commandsof::suffix, nullptr},
      {&two, "sub/c.obj", commandsof::suffix, nullptr},
      {&one, "sub/c.obj", commandsof::suffix, nullptr},
      {&three, "b.obj", commandsof::own, nullptr},
      {&one, "a.obj", commandsof::own, nullptr},
      {&four, "a.obj", commandsof::suffix, nullptr},
      {&four, "b.obj", commandsof::suffix, "echo $(@F) $<"},
      {&four, "sub/c.obj", commandsof::suffix, "echo $(@D) $* $?"},
      {&two, "a.obj", commandsof::suffix, nullptr},
  };
  for (const auto& step : steps) {
    if (step.newtext != nullptr) changing.text = step.newtext;
    SCOPED_TRACE(std::string(step.target) + ": " + (*step.cmds)[0]->text);
    walkframe f;
    walkframe::searching search;
    f.reset(walkframe::implied, step.target, false);
    f.r = findrule(fresh->run, step.target);
    f.search = &search;
    search.stem = splitsuffix(f.name).stem;
    search.src = std::string(search.stem) + ".c";
    const linesum expected = expandedsum(fresh->run, f, *step.cmds, step.how);
    EXPECT_EQ(sums.sum(fresh->run, f, *step.cmds, step.how), expected);
  }
}

TEST_F(keeptest, SumsPutTheDependencyListsBack) {
  // A text whose lines need the macros defined (a value that expands
  // further) sees $? empty and $! the whole list; afterwards both are as
  // they were.
  read("t : a b\n");
  setmacro(fresh->run, "?", "a ", 0);
  setmacro(fresh->run, "!", "a b ", 0);
  command c;
  c.text = "echo $(LIST)";
  setmacro(fresh->run, "$", "$", 0);
  read("LIST = $$? $$!\n");
  walkframe f;
  f.reset(walkframe::make, "t", false);
  f.r = findrule(fresh->run, "t");
  keepsums sums;
  const std::vector<command*> cmds{&c};
  EXPECT_EQ(sums.sum(fresh->run, f, cmds, commandsof::own), sumlines({"echo  a b "}));
  EXPECT_EQ(valueof("?"), "a ");
  EXPECT_EQ(valueof("!"), "a b ");
}

TEST_F(keeptest, ALocalMacroFixedByTheCommandLineKeepsItsValue) {
  definemacro(fresh->run, "@=fixed", true);
  command c;
  c.text = "echo $@ $<";
  walkframe f;
  walkframe::searching search;
  f.reset(walkframe::implied, "x.obj", false);
  f.search = &search;
  search.stem = splitsuffix(f.name).stem;
  search.src = "x.c";
  keepsums sums;
  const std::vector<command*> cmds{&c};
  EXPECT_EQ(sums.sum(fresh->run, f, cmds, commandsof::suffix), sumlines({"echo fixed x.c"}));
}

TEST_F(keeptest, AReportedFileThatIsMadeFirstCountsAsNewAlsoUnderDryRun) {
  // gen.h is made before x.o, which reported reading it: a run makes x.o
  // again, and so -n shows it and the plan counts it.
  const std::string mkfile = "all : gen.h x.o\ngen.h : gen.in\n\tgen\nx.o :\n\tcc x\n";
  read(mkfile);
  reported["x.o"] = "gen.h";
  fs.create("gen.in", 100);
  fs.create("gen.h", 200);
  fs.create("x.o", 300);
  result("all");  // neither was in the state
  ASSERT_EQ(ran, (list{"gen.h: gen", "x.o: cc x"}));
  edit(fs, "gen.in", "more");
  for (bool dry : {true, false}) {
    SCOPED_TRACE(dry ? "-n" : "run");
    again(mkfile);
    if (dry) {
      plan p = makeplan(fresh->run, {"all"});
      list runs;
      for (const plannode& n : p.nodes)
        if (n.runs) runs.push_back(n.name);
      EXPECT_EQ(runs, (list{"gen.h", "x.o"}));
    }
    fresh->run.opts.dryrun = dry;
    result("all");
    EXPECT_EQ(ran, (list{"gen.h: gen", "x.o: cc x"}));
  }
}

TEST_F(keeptest, HowLongTheCommandsTookIsKeptForTheRanks) {
  read(rulemk);
  fs.create("d", 100);
  const keptdurations times(*state);
  EXPECT_EQ(times.lasttime("t"), -1);
  result("t");
  ASSERT_NE(state->find("t"), nullptr);
  EXPECT_GE(state->duration("t"), 0);
  EXPECT_GE(times.lasttime("t"), 0);
  EXPECT_EQ(times.lasttime("unknown"), -1);
}
