// The update engine on the fake disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "mainflow_testing.h"

using list = std::vector<std::string>;

// ---- Out-of-date rules ----------------------------------------------------

struct datecase {
  const char* what;
  filetime_t target;  ///< 0: missing
  filetime_t dep;     ///< 0: missing; -1: the rule has no dependency
  // Whether t's commands are handed on; kept apart from `result`, since an up-to-date target can
  // give either result.
  bool made;
  int result;
};

// The rows separate being made from the update result. With t and d both at 100 nothing runs,
// because a dependency must be strictly newer, yet the result is 1 because d exists. An existing t
// without dependencies gives 0.
TEST_F(enginetest, OutOfDateByTimes) {
  const datecase cases[] = {
      {"missing target, no dependencies", 0, -1, true, 1},
      {"existing target, no dependencies", 100, -1, false, 0},
      {"newer dependency", 100, 200, true, 1},
      {"same time is up to date", 100, 100, false, 1},
      {"older dependency", 200, 100, false, 1},
      {"missing target, older dependency", 0, 100, true, 1},
  };
  for (const datecase& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is rebuilt for each row: rules and recorded target times belong to the run, and
    // a time recorded for t in one row would answer for it in the next.
    TearDown();
    SetUp();
    ran.clear();
    // d gets a rule without commands, so t's command is the one command that can appear in `ran`,
    // and its size alone tells whether t was made.
    read(c.dep == -1 ? "t :\n\tbuild t\n" : "t : d\n\tbuild t\nd :\n");
    // 0 must leave the file out altogether; a file created with time 0 would still exist.
    if (c.target) fs.create("t", c.target);
    if (c.dep > 0) fs.create("d", c.dep);
    EXPECT_EQ(result("t"), c.result);
    EXPECT_EQ(ran.size(), c.made ? 1u : 0u);
  }
}

TEST_F(enginetest, UpToDateTargetKeepsItsTimeAndIsNotExaminedAgain) {
  read("t : d\n\tbuild t\n");
  fs.create("t", 300);
  fs.create("d", 100);
  EXPECT_EQ(result("t"), 1);  // d exists: its result is 1
  EXPECT_EQ(timeof("t"), 300);
  // The first update left t's time in its target record. With the list of questions emptied, the
  // second update has to answer from that record without going to the disk.
  fs.asked.clear();
  EXPECT_EQ(result("t"), 1);
  EXPECT_TRUE(fs.asked.empty());
}

TEST_F(enginetest, MadeTargetGetsItsNewFileTimeOrNowWhenNoFileAppears) {
  read("t : d\n\tbuild t\nu : d\n\tbuild u\n");
  fs.create("d", 100);
  // u's command succeeds but leaves no file. t's file gets 701, one past the clock, and that
  // becomes its recorded time; u has no file time to read, so the run's `now` is recorded and its
  // dependents still see it as new.
  nofile.insert("u");
  fs.clock = 700;
  EXPECT_EQ(result("t"), 1);
  EXPECT_EQ(timeof("t"), 701);
  EXPECT_EQ(result("u"), 1);
  EXPECT_EQ(timeof("u"), fresh->run.now);
}

TEST_F(enginetest, DependenciesFirstInOrderAndNewerOlderLists) {
  // o1 stands between the two missing dependencies on purpose: the rule's order decides what is
  // made first, but the lists are grouped by age.
  read("all : n1 o1 dir/n2\n\tlink\nn1 :\n\tc1\ndir/n2 :\n\tc2\n");
  fs.create("all", 500);
  fs.create("o1", 100);
  EXPECT_EQ(result("all"), 1);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], "n1: c1");
  EXPECT_EQ(ran[1], "dir/n2: c2");
  EXPECT_EQ(ran[2], "all: link");
  // `?` holds the dependencies newer than all (500), in rule order. `!` holds those same names
  // first and then the older ones, so o1 (100) comes last although the rule names it second.
  EXPECT_EQ(locals[2], "@=all *= <= ?=n1 dir/n2  !=n1 dir/n2 o1 ");
  // The F form cuts each word to its file part, so dir/n2 becomes n2, and keeps a blank after each
  // word, the last one included.
  EXPECT_EQ(valueof("?F"), "n1 n2 ");
  EXPECT_EQ(valueof("!F"), "n1 n2 o1 ");
}

TEST_F(enginetest, RuleWithoutCommandsTakesTheSuffixRule) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nx.obj : x.h\n");
  fs.create("x.obj", 200);
  fs.create("x.c", 100);
  fs.create("x.h", 300);
  // x.h is newer: the suffix rule runs although x.c is older.
  EXPECT_EQ(result("x.obj"), 1);
  EXPECT_EQ(ran, list{"x.obj: cc $<"});
  // The macros come from two places: `*` and `<` from the suffix rule that matched, `?` and `!`
  // from the dependencies of x.obj's own rule. That is why x.c is in `<` but in neither list.
  EXPECT_EQ(locals[0], "@=x.obj *=x <=x.c ?=x.h  !=x.h ");
}

TEST_F(enginetest, RuleWithoutCommandsAndNothingNewerGivesTheDependencyResults) {
  read("group : a\n");
  fs.create("a", 100);
  // The second argument is the required flag. group has no file and no commands; having a rule is
  // enough to keep it from ending the run as a target nobody can make.
  EXPECT_EQ(result("group", 1), 1);  // a exists
  TearDown();
  SetUp();
  read("group :\n");
  EXPECT_EQ(result("group", 1), 0);  // nothing exists, and no error
}

// ---- Suffix rules and findsource -------------------------------------------

TEST_F(enginetest, SuffixRuleRunsForANewerSource) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\n");
  fs.create("sub/x.c", 200);
  fs.create("sub/x.obj", 100);
  EXPECT_EQ(result("sub/x.obj"), 1);
  EXPECT_EQ(ran, list{"sub/x.obj: cc $<"});
  EXPECT_EQ(locals[0], "@=sub/x.obj *=sub/x <=sub/x.c ?=<none> !=<none>");
  EXPECT_EQ(valueof("*D"), "sub");
  EXPECT_EQ(valueof("*F"), "x");
  EXPECT_EQ(valueof("<D"), "sub");
  EXPECT_EQ(valueof("<F"), "x.c");
  EXPECT_EQ(valueof("@D"), "sub");
  EXPECT_EQ(valueof("@F"), "x.obj");
  EXPECT_EQ(timeof("sub/x.obj"), NOTIME);  // no target record: nothing kept
}

TEST_F(enginetest, SuffixSourceOlderLeavesTheTargetAlone) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\nall : x.obj\n\tlink\n");
  fs.create("x.c", 100);
  fs.create("x.obj", 200);
  fs.create("all", 300);
  EXPECT_EQ(result("all"), 1);
  EXPECT_TRUE(ran.empty());
  // Here the time is kept, because all's rule names x.obj as a dependency and so gives it a target
  // record.
  EXPECT_EQ(timeof("x.obj"), 200);
}

TEST_F(enginetest, SuffixCandidatesInListOrderFirstNonZeroEndsTheSearch) {
  // The rules are read in the opposite order to the suffix list. Both sources have the time 300,
  // so asm can win only through the place of .asm in .SUFFIXES.
  read(".SUFFIXES: .asm .c .obj\n.c.obj:\n\tcc\n.asm.obj:\n\tasm\n");
  fs.create("x.c", 300);
  fs.create("x.asm", 300);
  EXPECT_EQ(result("x.obj"), 1);
  EXPECT_EQ(ran, list{"x.obj: asm"});
  // An existing older source also ends the search (its result is 1).
  ran.clear();
  // y.asm (100) is older than y.obj (200) and y.c (300) is newer: had the search gone on to .c, cc
  // would have run.
  fs.create("y.asm", 100);
  fs.create("y.c", 300);
  fs.create("y.obj", 200);
  EXPECT_EQ(result("y.obj"), 1);
  EXPECT_TRUE(ran.empty());
}

TEST_F(enginetest, MissingSourceIsSkipped) {
  // .asm is tried first, but there is no x.asm and nothing makes one, so its result is 0 and the
  // search moves on to .c.
  read(".SUFFIXES: .asm .c .obj\n.c.obj:\n\tcc\n.asm.obj:\n\tasm\n");
  fs.create("x.c", 300);
  EXPECT_EQ(result("x.obj"), 1);
  EXPECT_EQ(ran, list{"x.obj: cc"});
}

TEST_F(enginetest, FindSourceUsesTheDependencyWithTheWholeFileName) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\n"
       "x.obj : ../src/x.c\nfoo.obj : f.c foo.c\n");
  // foo.obj has two .c dependencies, so that a match on just the suffix, or on part of the name,
  // would pick the wrong one.
  rule* x = findrule(fresh->run, "x.obj");
  rule* foo = findrule(fresh->run, "foo.obj");
  EXPECT_EQ(findsource(x, ".c", "x"), "../src/x.c");
  EXPECT_EQ(findsource(nullptr, ".c", "x"), "x.c");
  EXPECT_EQ(findsource(foo, ".c", "foo"), "foo.c");
  // Only the file part of the stem is compared: lib/x looks for x.c and finds it in ../src.
  EXPECT_EQ(findsource(x, ".c", "lib/x"), "../src/x.c");
  // foo.c ends in oo.c but is another file name, so no dependency matches and the source is put
  // together from stem and suffix.
  EXPECT_EQ(findsource(foo, ".c", "oo"), "oo.c");

  fs.create("../src/x.c", 200);
  EXPECT_EQ(result("x.obj"), 1);
  // ../src/x.c is both the source of the suffix rule and an explicit dependency, so it shows up in
  // `<` as well as in `?` and `!`.
  EXPECT_EQ(locals.at(0), "@=x.obj *=x <=../src/x.c ?=../src/x.c  !=../src/x.c ");
}

TEST_F(enginetest, LongSuffixRuleNameIsLookedUp) {
  // The rule's name is put together from both suffixes: 91 characters with the first dot, plus the
  // 4 of .obj, makes 95. A lookup that cut long names short would miss it.
  std::string s(90, 'q');
  read(".SUFFIXES: ." + s + " .obj\n." + s + ".obj:\n\tlong\n");
  fs.create("x." + s, 200);
  EXPECT_EQ(result("x.obj"), 1);
  EXPECT_EQ(ran, list{"x.obj: long"});
}

TEST_F(enginetest, RequiredFlagIsHandedToDependencies) {
  // x.h has neither file nor rule and is two levels below the goal: the flag given for all has to
  // pass through x.obj to turn the missing x.h into an error.
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc\nall : x.obj\n\tlink\nx.obj : x.h\n");
  outcome o = make("all");
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.err, "mk392: Don't know how to make x.h\n");
  EXPECT_EQ(o.status, 1);
}

TEST_F(enginetest, OutOfDateRuleMakesAMissingSuffixSource) {
  // With the explicit dependency newer, the source is made with the
  // required flag cleared: a missing source that nothing makes is no error.
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc\nx.obj : x.h\n");
  // x.h (300) is newer than x.obj (200), which sends the walk looking for x.c; there is no such
  // file and no rule for it.
  fs.create("x.h", 300);
  fs.create("x.obj", 200);
  // -1 is not an update result, so the check below fails if the update never returned one.
  int r = -1;
  outcome o = make("x.obj", 1, &r);
  EXPECT_FALSE(o.exited) << o.err;
  EXPECT_EQ(r, 1);  // x.obj exists
  EXPECT_TRUE(ran.empty());
}

// ---- .DEFAULT and the missing target ----------------------------------------

TEST_F(enginetest, DefaultRunsForEveryTargetThatReachesIt) {
  read("all : gone there.x\n\tlink\n.DEFAULT:\n\tdefault $@ $*\n");
  // there.x exists and has no rule, yet .DEFAULT runs for it too, as it does for the missing gone.
  fs.create("there.x", 100);
  fs.create("all", 50);
  EXPECT_EQ(result("all"), 1);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], "gone: default $@ $*");
  // With .DEFAULT the source is set to the empty string, so `<` is defined but empty. The stem is
  // the name without its suffix: gone has none and stays whole, there.x gives there.
  EXPECT_EQ(locals[0], "@=gone *=gone <= ?=<none> !=<none>");
  EXPECT_EQ(ran[1], "there.x: default $@ $*");
  EXPECT_EQ(locals[1], "@=there.x *=there <= ?=<none> !=<none>");
}

TEST_F(enginetest, DontKnowHowToMake) {
  read("all : missing\n\tlink\n");
  outcome o = make("all");
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: Don't know how to make missing\n");
  // Not required: the result is 0 and nothing is said.
  EXPECT_EQ(result("alone", 0), 0);
  // A goal without a rule whose file exists: 1.
  fs.create("file", 10);
  EXPECT_EQ(result("file", 1), 1);
}

// ---- Local macros ------------------------------------------------------------

struct dirfilecase {
  const char* value;
  const char* d;
  const char* f;
};

TEST_F(enginetest, DirectoryAndFileParts) {
  // The cut is at the last of `/`, `\` and `:`, whichever it is, and the separator belongs to
  // neither part: `a\b/c:d` is cut at the colon. Without a separator the directory is `.`, while
  // `/x` has a separator with nothing before it and gives an empty directory.
  const dirfilecase cases[] = {
      {"x.obj", ".", "x.obj"}, {"obj/x.obj", "obj", "x.obj"}, {"/x", "", "x"},
      {"c:x.c", "c", "x.c"},   {"a\\b/c:d", "a\\b/c", "d"},   {"", ".", ""},
      {"dir/", "dir", ""},
  };
  for (const dirfilecase& c : cases) {
    SCOPED_TRACE(c.value);
    setdirfile(fresh->run, "@", c.value);
    EXPECT_EQ(valueof("@D"), c.d);
    EXPECT_EQ(valueof("@F"), c.f);
  }
  // The two blanks in a row make no empty word, and the three kinds of separator are cut in the
  // same way as for a single name.
  setfilelist(fresh->run, "?", "a/b.c  c:d e\\f ");
  EXPECT_EQ(valueof("?F"), "b.c d f ");
  setfilelist(fresh->run, "?", "");
  EXPECT_EQ(valueof("?F"), "");
}

TEST_F(enginetest, CommandLineDefinitionOfALocalMacroStays) {
  // The last argument, 1, gives the definition the rank of the command line. setlocals then leaves
  // `@` alone but still defines the others.
  setmacro(fresh->run, "@", "fixed", 1);
  setlocals(fresh->run, "s", "src", "name");
  EXPECT_EQ(valueof("@"), "fixed");
  EXPECT_EQ(valueof("<"), "src");
}

// ---- -q, -n, -t, -k, -W ---------------------------------------------------------

TEST_F(enginetest, QuestionResults) {
  read("old : dep\n\tbuild\nfresh :\n\tbuild\nmissing :\n\tbuild\n");
  fs.create("old", 300);
  fs.create("dep", 100);
  fs.create("fresh", 100);
  // -q is set together with the dry-run flag, as the modes of DryRunAndQuestionShowWhatARunDoes
  // do.
  fresh->run.opts.question = fresh->run.opts.dryrun = true;
  // Up to date, yet 1: the dependency's file exists.
  EXPECT_EQ(result("old"), 1);
  // No dependencies and the file exists: 0.
  EXPECT_EQ(result("fresh"), 0);
  // Out of date: 1, and nothing is run or shown.
  EXPECT_EQ(result("missing"), 1);
  EXPECT_TRUE(ran.empty());
  // The fake disk saw no file created either, so the 1 for `missing` is purely an answer.
  EXPECT_TRUE(fs.created.empty());
}

TEST_F(enginetest, DryRunRecordsJustAfterNowSoDependentsAreOutOfDate) {
  /// all's file is as new as the start of the run: what a run makes is
  /// newer, and so is what -n shows.
  read("all : mid\n\tlink\nmid : src\n\tcompile\n");
  fs.create("src", 200);
  fs.create("mid", 100);
  // The tightest case: a dependency with the same time does not outdate a target, so if mid were
  // recorded at exactly `now`, all would wrongly count as up to date.
  fs.create("all", fresh->run.now);
  fresh->run.opts.dryrun = true;
  EXPECT_EQ(result("all"), 1);
  EXPECT_EQ(ran, (list{"mid: compile", "all: link"}));
  EXPECT_GT(timeof("mid"), fresh->run.now);
  EXPECT_GT(timeof("all"), timeof("mid"));
  // The predicted time lives in the target record; the file itself keeps its old time.
  EXPECT_EQ(fs.files["mid"], 100);
}

TEST_F(enginetest, DryRunAndQuestionShowWhatARunDoes) {
  /// A dry run hands on exactly the commands a run hands on, in the same
  /// order, and -q counts them: a target whose commands are not shown keeps
  /// its file's time, so what depends on it is left alone as in a run.
  struct row {
    const char* what;
    const char* makefile;
    std::vector<std::pair<const char*, filetime_t>> files;
    // The commands in the order a run hands them on. One command for each target made, so its size
    // is also the count makegoals must return.
    list ran;
  };
  const char* suffixes = ".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\n";
  const row rows[] = {
      {"up to date through a suffix rule", "prog : a.obj b.obj\n\tlink\n",
       {{"a.c", 100}, {"b.c", 100}, {"a.obj", 100}, {"b.obj", 200}, {"prog", 300}}, {}},
      {"an explicit rule over sources", "prog : a.c b.c\n\tlink\n",
       {{"a.c", 100}, {"b.c", 200}, {"prog", 300}}, {}},
      {"a rule without commands over a suffix target",
       "all : a.obj\na.obj : a.h\nprog : all\n\tlink\n",
       {{"a.c", 100}, {"a.h", 100}, {"a.obj", 200}, {"prog", 300}, {"all", 300}}, {}},
      {"one stale source", "prog : a.obj b.obj\n\tlink\n",
       {{"a.c", 100}, {"b.c", 400}, {"a.obj", 200}, {"b.obj", 200}, {"prog", 300}},
       {"b.obj: cc $<", "prog: link"}},
      {"a missing object", "prog : a.obj\n\tlink\n",
       {{"a.c", 100}, {"prog", 300}}, {"a.obj: cc $<", "prog: link"}},
      {".DEFAULT for what nothing else makes", ".DEFAULT:\n\tdefault $@\nprog : gen.h\n\tlink\n",
       {{"prog", 300}}, {"gen.h: default $@", "prog: link"}},
      {".DEFAULT for a file that exists", ".DEFAULT:\n\tdefault $@\nprog : x.h\n\tlink\n",
       {{"x.h", 100}, {"prog", 300}}, {"x.h: default $@", "prog: link"}},
      {"a source a rule makes first", "x.c :\n\tgen x.c\nprog : x.c x.obj\n\tlink\n",
       {}, {"x.c: gen x.c", "x.obj: cc $<", "prog: link"}},
      {"a source remade from a newer file", "x.c : x.y\n\tgen x.c\nprog : x.obj\n\tlink\n",
       {{"x.c", 100}, {"x.obj", 200}, {"x.y", 300}, {"prog", 400}},
       {"x.c: gen x.c", "x.obj: cc $<", "prog: link"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each mode starts from a new run and a new disk: the first one really makes files, and the
    // next would otherwise find them up to date.
    for (int mode = 0; mode < 3; ++mode) {  // a run, -n, -q
      restart();
      fs = fakedisk{};
      for (const auto& [name, time] : r.files) fs.create(name, time);
      // Later than any file time in the table (at most 400), so a target made by the run is newer
      // than the files that depend on it.
      fs.clock = 1000;
      ran.clear();
      read(std::string(suffixes) + r.makefile);
      fresh->run.opts.dryrun = mode != 0;
      fresh->run.opts.question = mode == 2;
      std::size_t handed = 0;
      outcome o = runcaptured(fresh->run, [&] { handed = makegoals(fresh->run, {"prog"}); });
      ASSERT_FALSE(o.exited) << o.err;
      EXPECT_EQ(handed, r.ran.size()) << mode;
      // -q hands the runner nothing to show, so for it the returned count is the whole evidence.
      if (mode < 2) {
        EXPECT_EQ(ran, r.ran) << mode;
      }
    }
  }
}

TEST_F(enginetest, TouchInsteadOfCommands) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc\nall : x.obj new\n\tlink\nnew :\n\tmake new\n");
  // The touches follow from one another: x.c (200) outdates x.obj (100), which then has the time
  // 900 and outdates all (150).
  fs.create("x.c", 200);
  fs.create("x.obj", 100);
  fs.create("all", 150);
  fs.clock = 900;
  fresh->run.opts.touch = true;
  outcome o = make("all");
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.out, "touch x.obj\ntouch new\ntouch all\n");
  EXPECT_TRUE(ran.empty());
  // new is not there to be touched: touch answers ENOENT and touchfile creates it empty instead.
  // So it is listed under `created`, though the printed line is the same.
  EXPECT_EQ(fs.touched, (list{"x.obj", "all"}));
  EXPECT_EQ(fs.created, list{"new"});
  EXPECT_EQ(timeof("all"), 900);
}

TEST_F(enginetest, TouchFailureEndsTheRun) {
  fs.create("ro", 100);
  // Of the errors, ENOENT alone leads to creating the file; EACCES is reported at once and ends
  // the run. The "touch ro" line is out already, because it is printed before the attempt.
  fs.touchfailures["ro"] = EACCES;
  outcome o = runcaptured(fresh->run, [&] { touchfile(fresh->run, "ro"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "touch ro\n");
  EXPECT_EQ(o.err, "touch: Permission denied\n");
}

TEST_F(enginetest, KeepGoingLeavesAFailedTargetUnexamined) {
  read("up : bad\n\tlink up\nlost : bad\n\tlink lost\nbad :\n\tcc bad\n");
  fs.create("up", 300);
  fresh->run.opts.keepgoing = true;
  // bad's command fails and leaves no time in its record. NOTIME is older than any real time, so
  // it cannot outdate up (300).
  failing.insert("bad");
  EXPECT_EQ(result("up"), 0);
  EXPECT_EQ(ran, list{"bad: cc bad"});  // up stays: bad has NOTIME
  EXPECT_EQ(timeof("bad"), NOTIME);
  // Reached again, it is tried again; a missing dependent is still made.
  EXPECT_EQ(result("lost"), 1);
  EXPECT_EQ(ran, (list{"bad: cc bad", "bad: cc bad", "lost: link lost"}));
}

TEST_F(enginetest, TargetSharedByTwoGoalsIsMadeOnce) {
  read("g1 : lib\n\tlink g1\ng2 : lib\n\tlink g2\nlib :\n\tar lib\n");
  EXPECT_EQ(result("g1"), 1);
  // lib's time was recorded while g1 was made; g2 in the same run uses that record and does not
  // run ar again.
  EXPECT_EQ(result("g2"), 1);
  EXPECT_EQ(ran, (list{"lib: ar lib", "g1: link g1", "g2: link g2"}));
}

TEST_F(enginetest, JustMadeTargetOutdatesItsDependents) {
  read("prog : x.obj\n\tlink\nx.obj : x.c\n\tcc\n");
  fs.create("x.c", 100);
  fs.create("x.obj", 200);
  fs.create("prog", 300);
  // Just the option and its value, without a program name. -W writes the run's `now` into x.obj's
  // record, so the walk takes it as already dealt with, and prog (300) is older than it.
  const char* words[] = {"-W", "x.obj"};
  parseargs(fresh->run, 2, words);
  EXPECT_EQ(timeof("x.obj"), fresh->run.now);
  EXPECT_EQ(result("prog"), 1);
  EXPECT_EQ(ran, list{"prog: link"});  // x.obj's rule is never looked at
}

// ---- -d lines --------------------------------------------------------------------

TEST_F(enginetest, ShowCompareLine) {
  // Times count in fractions of a second: whole seconds are multiples of `onesecond`, and the line
  // prints them in hexadecimal with nine decimal digits after the point.
  constexpr filetime_t s = host::onesecond, t = 0x6b2bc3ab * s;
  outcome o = runcaptured(fresh->run, [&] {
    showcompare(fresh->run, "a", t + 100000000, "b", t + 400000000);
    // Equal times print "newer": showcompare says "older" just when the second time is greater,
    // which agrees with equal times being up to date.
    showcompare(fresh->run, "a", t + 400000000, "b", t + 400000000);
    showcompare(fresh->run, "a", t + 400000000, "b", t + 100000000);
    // NOTIME prints as 0x80000000 without a fraction. A real time at that very second, as in the
    // last call, has one, so the two can be told apart.
    showcompare(fresh->run, "t", NOTIME, "d", t);
    showcompare(fresh->run, "t", 0x100000000 * s + 1, "d", NOTIME);
    showcompare(fresh->run, "t", 0x7fffffff * s + 999999999, "d", 0x80000000 * s);
  });
  EXPECT_EQ(o.out,
            "a (0x6b2bc3ab.100000000) older than b (0x6b2bc3ab.400000000)\n"
            "a (0x6b2bc3ab.400000000) newer than b (0x6b2bc3ab.400000000)\n"
            "a (0x6b2bc3ab.400000000) newer than b (0x6b2bc3ab.100000000)\n"
            "t (0x80000000) older than d (0x6b2bc3ab.000000000)\n"
            "t (0x100000000.000000001) newer than d (0x80000000)\n"
            "t (0x7fffffff.999999999) older than d (0x80000000.000000000)\n");
}

TEST_F(enginetest, DebugShowsNewerOrAllComparisons) {
  const char* text = ".SUFFIXES: .c .obj\n.c.obj:\n\tcc\nall : a.obj b\n\tlink\n";
  constexpr filetime_t s = host::onesecond;
  auto prepare = [&] {
    read(text);
    fs.create("a.c", 0x100 * s);
    fs.create("a.obj", 0x200 * s);
    // One unit newer than all: the comparison must not round to whole seconds, or link would not
    // be needed.
    fs.create("b", 0x300 * s + 1);
    fs.create("all", 0x300 * s);
  };
  // Level 1 prints just the comparisons in which the dependency is newer; level 2 prints the
  // others as well, in the order the walk makes them.
  prepare();
  fresh->run.opts.debug = 1;
  EXPECT_EQ(make("all").out,
            "all (0x00000300.000000000) older than b (0x00000300.000000001)\n");
  TearDown();
  SetUp();
  prepare();
  fresh->run.opts.debug = 2;
  EXPECT_EQ(make("all").out,
            "a.obj (0x00000200.000000000) newer than a.c (0x00000100.000000000)\n"
            "all (0x00000300.000000000) newer than a.obj (0x00000200.000000000)\n"
            "all (0x00000300.000000000) older than b (0x00000300.000000001)\n");
}

// ---- Cycles and depth -------------------------------------------------------------

TEST_F(enginetest, CyclesEndTheRunNamingTheCycle) {
  for (const cyclecase& c : cyclecases) {
    SCOPED_TRACE(c.makefile);
    TearDown();
    SetUp();
    read(c.makefile);
    fs.create("x.c", 10);
    fs.create("x.obj", 5);
    outcome o = make(c.goal);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.message);
  }
}

TEST_F(enginetest, CycleAmongDeepTargetsIsFound) {
  // t99 leads back to t80: both lie deeper than the frames checked one by
  // one, so the cycle is found through the set of deep names.
  for (int i = 0; i < 100; ++i) {
    rule* r = addrule(fresh->run, "t" + std::to_string(i));
    // t99's dependency is t80, which closes a ring of 20 targets below a straight run of 80.
    r->deps.push_back(addtarget(fresh->run, "t" + std::to_string(i < 99 ? i + 1 : 80)));
  }
  outcome o = make("t0");
  EXPECT_TRUE(o.exited);
  std::string want = "mk392: Circular dependency:";
  // The message names the ring alone: t0 to t79 lead to it but are not part of it.
  for (int i = 80; i < 100; ++i) want += " t" + std::to_string(i) + " ->";
  EXPECT_EQ(o.err, want + " t80\n");

  // A long chain without a cycle that reaches a deep name twice is none.
  restart();
  for (int i = 0; i < 100; ++i) {
    rule* r = addrule(fresh->run, "u" + std::to_string(i));
    if (i < 99) r->deps.push_back(addtarget(fresh->run, "u" + std::to_string(i + 1)));
    // u70 reaches u90 twice, first down the chain through u71 and then directly. If u90 still
    // counted as being on the path after the walk had left it, the second time would be reported
    // as a cycle.
    if (i == 70) r->deps.push_back(addtarget(fresh->run, "u90"));
    r->cmds.push_back(addcommand(fresh->run, "x"));
  }
  // Without -k the failure of u90 would end the run before u70 gets to its second dependency.
  fresh->run.opts.keepgoing = true;
  failing.insert("u90");  // stays unexamined, so it is made again from u70
  EXPECT_EQ(result("u0"), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "u90: x"), 2);
}

TEST_F(enginetest, SuffixRulesFollowRuleChangesBetweenGoals) {
  read(".SUFFIXES: .c .obj\n.asm.obj:\n\tasm $<\n");
  fs.create("x.c", 200);
  fs.create("y.c", 200);
  fs.create("z.asm", 200);
  EXPECT_EQ(result("x.obj", 0), 0);  // no .c.obj rule yet: x.obj stays missing
  EXPECT_TRUE(ran.empty());

  read(".c.obj:\n\tcc $<\n");
  // x.obj was looked up before this rule was read, so what was found for the .obj suffix then must
  // not be used again.
  EXPECT_EQ(result("x.obj"), 1);
  EXPECT_EQ(ran, list{"x.obj: cc $<"});

  // A new suffix list of the same length, and no new rule, replaces the
  // old candidates.
  read(".SUFFIXES:\n.SUFFIXES: .asm .obj\n");
  ran.clear();
  EXPECT_EQ(result("z.obj"), 1);
  // y.c is still on the disk, so the 0 comes from the new suffix list and not from a missing
  // source.
  EXPECT_EQ(result("y.obj", 0), 0);  // .c is no longer a candidate
  EXPECT_EQ(ran, list{"z.obj: asm $<"});

  // .DEFAULT, added after a target found none, applies to the next one.
  ran.clear();
  EXPECT_EQ(result("w.obj", 0), 0);
  read(".DEFAULT:\n\tdefault $@\n");
  EXPECT_EQ(result("w.obj", 0), 1);
  EXPECT_EQ(ran, list{"w.obj: default $@"});
}

/// A nested run hands its targets' commands to the runner of the run it is
/// nested in, as commands of its own run; the suffix rules it finds are its
/// own, and the outer run's stand again once it is gone.
TEST_F(enginetest, NestedRunHandsCommandsToItsParentsRunnerAndFindsItsOwnSuffixRules) {
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc $<\n");
  fs.create("x.c", 200);
  fs.create("y.c", 200);
  fs.create("z.c", 200);
  EXPECT_EQ(result("x.obj"), 1);
  {
    // The child lives for this block alone. Its .c.obj rule has to go with it, because z.obj below
    // is made by the outer run's rule.
    mainrun child(fresh->run);
    // No .SUFFIXES line here: the child finds .c as a source of .obj through the list of the run
    // it is nested in.
    outcome o = ::readtext(child, ".c.obj:\n\tnested cc $<\n");
    ASSERT_FALSE(o.exited) << o.err;
    int r = -1;
    o = runcaptured(child, [&] { r = maketarget(child, "y.obj", true); });
    ASSERT_FALSE(o.exited) << o.err;
    EXPECT_EQ(r, 1);
  }
  EXPECT_EQ(result("z.obj"), 1);
  EXPECT_EQ(ran, (list{"x.obj: cc $<", "y.obj: nested cc $<", "z.obj: cc $<"}));
  ASSERT_EQ(locals.size(), 3u);
  // The comparison stops before `?`, so it covers the child's `@`, `*` and `<` as the parent's
  // runner sees them.
  EXPECT_EQ(locals[1].substr(0, locals[1].find(" ?=")), "@=y.obj *=y <=y.c");
}

TEST_F(enginetest, ReachingATargetTwiceWithoutACycleIsNoCycle) {
  read("all : a b\n\tlink\na : c\n\tx\nb : c\n\tx\nc :\n\tx\n");
  fresh->run.opts.keepgoing = true;
  failing.insert("c");  // c stays unexamined and is reached again from b
  EXPECT_EQ(result("all"), 1);
  // a and b are made although c failed, because they are missing themselves; c runs once for each
  // of them.
  EXPECT_EQ(ran, (list{"c: x", "a: x", "c: x", "b: x", "all: link"}));
}

TEST_F(enginetest, ChainOfAHundredThousand) {
  // Deep enough that a walk using a native call for each level could run out of stack.
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) {
    rule* r = addrule(fresh->run, "t" + std::to_string(i));
    r->deps.push_back(addtarget(fresh->run, "t" + std::to_string(i + 1)));
    r->cmds.push_back(addcommand(fresh->run, "build"));
  }
  // One more file than there are rules: t100000 is the leaf. With the same time everywhere nothing
  // is out of date.
  for (int i = 0; i <= depth; ++i) fs.create("t" + std::to_string(i), 100);
  EXPECT_EQ(result("t0"), 1);
  EXPECT_TRUE(ran.empty());

  // The deepest file changes: every target is made, deepest first.
  restart();
  for (int i = 0; i < depth; ++i) {
    rule* r = addrule(fresh->run, "t" + std::to_string(i));
    r->deps.push_back(addtarget(fresh->run, "t" + std::to_string(i + 1)));
    r->cmds.push_back(addcommand(fresh->run, "build"));
  }
  fs.create("t" + std::to_string(depth), 200);
  // Past the times given to files above, so each target made is newer than the one that depends on
  // it and the change travels up to t0.
  fs.clock = 300;
  EXPECT_EQ(result("t0"), 1);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(depth));
  // The leaf has no rule, so the first command is that of t99999.
  EXPECT_EQ(ran.front(), "t" + std::to_string(depth - 1) + ": build");
  EXPECT_EQ(ran.back(), "t0: build");

  // And a cycle at the bottom is still found.
  restart();
  for (int i = 0; i < depth; ++i) {
    rule* r = addrule(fresh->run, "t" + std::to_string(i));
    // The remainder turns the last dependency, t100000, into t0, so the whole chain is one ring.
    r->deps.push_back(addtarget(fresh->run, "t" + std::to_string((i + 1) % depth)));
  }
  outcome o = make("t0");
  EXPECT_TRUE(o.exited);
  // The message lists the whole ring, so just its two ends are compared; the first 40 characters
  // reach to the arrow after t1.
  EXPECT_EQ(o.err.substr(0, 40), "mk392: Circular dependency: t0 -> t1 -> ");
  const std::string tail = " -> t99998 -> t99999 -> t0\n";
  // The sizes are unsigned: with a shorter message the subtraction below would wrap round, so the
  // test stops here instead.
  ASSERT_GT(o.err.size(), tail.size());
  EXPECT_EQ(o.err.substr(o.err.size() - tail.size()), tail);
}

// ---- filetime and the disk -----------------------------------------------------------

TEST_F(enginetest, FileTimeAndMissingMeansNow) {
  fs.create("here", 77);
  EXPECT_EQ(filetime(fresh->run, "here", 0), 77);
  EXPECT_EQ(filetime(fresh->run, "gone", 0), NOTIME);
  EXPECT_EQ(filetime(fresh->run, "gone", 1), fresh->run.now);
}

TEST_F(enginetest, InterruptIsNoticedAtTheNextFileTime) {
  // filetime looks at the flag before it asks the disk, which is why no question is recorded
  // below.
  interrupted = 1;
  outcome o = runcaptured(fresh->run, [&] { filetime(fresh->run, "x", 0); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "\nmk392: ***Interrupt.\n");
  EXPECT_TRUE(fs.asked.empty());
}

TEST_F(enginetest, NullBuildThroughTheCacheAsksOncePerFile) {
  cachingdisk cache(fs);
  fresh->run.setdisk(&cache);
  read(".SUFFIXES: .c .obj\n.c.obj:\n\tcc\nprog : a.obj b.obj\n\tlink\n");
  for (const char* f : {"a.c", "b.c"}) fs.create(f, 100);
  for (const char* f : {"a.obj", "b.obj"}) fs.create(f, 200);
  fs.create("prog", 300);
  EXPECT_EQ(result("prog"), 1);
  EXPECT_TRUE(ran.empty());
  // The objects are needed twice, as dependencies of prog and as targets compared with their
  // sources; the second time must come from a remembered answer.
  for (const char* f : {"prog", "a.obj", "b.obj", "a.c", "b.c"})
    EXPECT_EQ(fs.askedcount(f), 1) << f;
  // The run outlives this test's local cache, so it gets the fixture's disk back before the cache
  // is destroyed.
  fresh->run.setdisk(&fs);
}

TEST_F(enginetest, CommandsDropTheCachedTimes) {
  cachingdisk cache(fs);
  fresh->run.setdisk(&cache);
  read("all : x\n\tlink\nx :\n\tbuild x\n");
  EXPECT_EQ(result("all"), 1);
  EXPECT_EQ(ran, (list{"x: build x", "all: link"}));
  // x's new time was read after its command, not the remembered NOTIME.
  EXPECT_EQ(timeof("x"), fs.files["x"]);
  // At least one for each of the two targets whose command ran: a command may change any file, so
  // the engine drops the remembered answers after each, and the cache passes that on to the disk
  // below it.
  EXPECT_GE(fs.invalidations, 2);
  fresh->run.setdisk(&fs);
}
