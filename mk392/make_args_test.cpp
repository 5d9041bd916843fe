// The command line: option letters, passed-on words, the word lists.
#include <gtest/gtest.h>

#include <cstring>

#include "make_testing.h"

namespace {

using list = std::vector<std::string>;

class argstest : public langtest {
 protected:
  void SetUp() override {
    langtest::SetUp();
    mk->dcount = 0;
    mk->shared.readrules = 1;
  }
  void TearDown() override {
    mk->shared.readrules = 1;
    mk->dcount = 0;
    langtest::TearDown();
  }
  /// Parses the blank-separated words of `line`.
  outcome parse(const std::string& line) {
    words = splitwords(line);
    return runcaptured([&] {
      std::vector<const char*> argv;
      for (const std::string& w : words) argv.push_back(w.c_str());
      parseargs(static_cast<int>(argv.size()), argv.data());
    });
  }
  list words;
};

struct passcase {
  const char* line;
  const char* makeflags;
};

}  // namespace

TEST_F(argstest, PassedOnWordsGoIntoMakeflags) {
  const passcase cases[] = {
      {"-n -k", "MAKEFLAGS+=-n -k "},
      {"-nd", "MAKEFLAGS+="},  // the last letter, d, is not passed on
      {"-dn", "MAKEFLAGS+=-dn "},
      {"-fq file", "MAKEFLAGS+="},
      {"-G dir -W t -f m -w -b --", "MAKEFLAGS+="},
      {"- -D -S -e -i -q -r -s -t", "MAKEFLAGS+=-D -S -e -i -q -r -s -t "},
      {"goal X=1 -s", "MAKEFLAGS+=-s "},
      {"-sW t", "MAKEFLAGS+="},
      {"-Ws t", "MAKEFLAGS+="},
  };
  for (const passcase& c : cases) {
    SCOPED_TRACE(c.line);
    outcome o = parse(c.line);
    EXPECT_FALSE(o.exited);
    EXPECT_EQ(mk->makeflags, c.makeflags);
  }
}

TEST_F(argstest, LettersSetTheirOptions) {
  parse("-DDdd -eik -nqs -t -w -r");
  EXPECT_EQ(mk->dcount, 2);
  EXPECT_EQ(mk->opts.debug, 2);
  EXPECT_TRUE(mk->opts.envfirst && mk->opts.ignore && mk->opts.keepgoing);
  EXPECT_TRUE(mk->opts.dryrun && mk->opts.question && mk->opts.silent);
  EXPECT_TRUE(mk->opts.touch && mk->opts.tostdout);
  EXPECT_EQ(mk->shared.readrules, 0);
  EXPECT_FALSE(mk->opts.showlines);  // the main flow sets it from the D count
}

TEST_F(argstest, ArgumentTakesTheNextWordAndEndsTheWord) {
  parse("-fq file -G there -W made");
  EXPECT_EQ(mk->makefiles, list{"file"});
  EXPECT_FALSE(mk->opts.question);
  EXPECT_TRUE(mk->opts.hasworkdir);
  EXPECT_EQ(mk->opts.workdir, "there");
  ASSERT_NE(findtarget("made"), nullptr);
  EXPECT_EQ(findtarget("made")->time, mk->now);
}

TEST_F(argstest, GoalsDefinitionsAndMakefilesInOrder) {
  parse("b X=1 -f one a Y= -f two =z");
  EXPECT_EQ(mk->goals, (list{"b", "a"}));
  EXPECT_EQ(mk->cmdmacros, (list{"X=1", "Y=", "=z"}));
  EXPECT_EQ(mk->makefiles, (list{"one", "two"}));
}

TEST_F(argstest, SecondParseReplacesTheLists) {
  parse("g1 g2 g3 A=1 B=2 -f m1 -f m2");
  parse("h1 C=3");
  EXPECT_EQ(mk->goals, list{"h1"});
  EXPECT_EQ(mk->cmdmacros, list{"C=3"});
  EXPECT_TRUE(mk->makefiles.empty());
  // Options are not lists: they stay.
  parse("-k");
  parse("x");
  EXPECT_TRUE(mk->opts.keepgoing);
  EXPECT_TRUE(mk->goals == list{"x"});
}

TEST_F(argstest, UndoKeepGoingWinsInTheSameParseOnly) {
  parse("-k -S");
  EXPECT_FALSE(mk->opts.keepgoing);
  parse("-S -k");
  EXPECT_FALSE(mk->opts.keepgoing);
  parse("-S");
  parse("-k");
  EXPECT_TRUE(mk->opts.keepgoing);
}

TEST_F(argstest, UnknownLetterOrMissingArgumentPrintsUsage) {
  for (const char* line : {"-x", "-nx", "-f", "a -G", "-W", "-V", "-?"}) {
    SCOPED_TRACE(line);
    outcome o = parse(line);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.substr(0, 52), "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n");
    EXPECT_TRUE(o.err.empty());
  }
}

TEST_F(argstest, UsageText) {
  outcome o = runcaptured([] { usage(stdout); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  const char* expected =
      "Usage:\n\tmk392 [option...] [target...] [mac=def ...]\n"
      "\tmk392 -V\n"
      "\tmk392 -?\n"
      "\nSummary of options:\n"
      "\t-?\tShow invocation syntax.\n"
      "\t-D\tPrint makefile lines while being read. ``-DD'' produces more\n"
      "\t\tdetails.\n"
      "\t-G dirname\n"
      "\t\tChange to specified directory before reading a makefile\n"
      "\t-S\tUndo the effect of ``-k''\n"
      "\t-V\tDisplay version header only.\n"
      "\t-W target\n"
      "\t\tTreat target as if it has just been reconstructed.\n"
      "\t-d\tDisplay all time comparisons which indicate a target is out of\n"
      "\t\tdate. ``-dd'' produces more details.\n"
      "\t-e\tEnvironment variables override macro definitions.\n"
      "\t-f file\tUse file instead of ``makefile''. ``makefile''. ``-'' denotes\n"
      "\t\tstandard input.\n"
      "\t-i\tIgnore error codes returned by commands.\n"
      "\t-j [N]\tBuild up to N targets at the same time (no N: one per processor).\n"
      "\t-k\tOn error, abandon the work for the current target only.\n"
      "\t-n\tPerform a dry run.\n"
      "\t-q\tQuestion mode, don't build but set the exit status indicating\n"
      "\t\twhether or not the target is up to date.\n"
      "\t-r\tDo not read in the ``mk392.mk'' file.\n"
      "\t-s\tSilent mode. Do not print commands before execution.\n"
      "\t-t\tTouch the target files instead of reconstructing them.\n"
      "\t-w\tRedirect warnings and errors to standard output.\n";
  EXPECT_EQ(o.out, expected);
}

TEST(OptionTable, EveryLetterOnceAndOnlyFGWTakeAWordAndJACount) {
  std::string letters;
  for (const optionentry* e = optiontable; e->letter != 0; ++e) {
    EXPECT_EQ(letters.find(e->letter), std::string::npos) << e->letter;
    letters += e->letter;
    optionarg want = std::strchr("fGW", e->letter) != nullptr ? optionarg::word
                     : e->letter == 'j'                     ? optionarg::count
                                                            : optionarg::none;
    EXPECT_EQ(e->arg, want) << e->letter;
  }
  EXPECT_EQ(letters, "DGSWdefijknqrstwb-");
}
