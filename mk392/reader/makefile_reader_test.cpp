/*
 * Feeds makefile texts to the reader and checks what each one leaves behind: rules, macros,
 * options, and the status and message of a run that ends early. A test usually hands its text to
 * readtext, looks at the returned outcome first and then at run(), through depnames, cmdtexts and
 * valueof. Files to include are written to a directory that the fixture makes for each test.
 * Between unrelated texts a test calls restart(), so that records and a reading cut short do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records.h"
#include "macros.h"
#include "reader_testing.h"
#include "host.h"

namespace {

class readtest : public langtest {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    langtest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("mk392-read-test-" + std::to_string(::testing::UnitTest::GetInstance()
                                                   ->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    langtest::TearDown();
  }

  /// Writes a file in the test directory and returns its path.
  std::string file(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    // Binary mode keeps "\n" as written on every platform. The unnamed stream is destroyed at the
    // end of the statement, so the file is complete and closed before a makefile includes it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// A missing rule gives the one entry "<no rule>", which a comparison can tell from the empty list
// of a rule without dependencies.
std::vector<std::string> depnames(makerun& run, const std::string& rulename) {
  std::vector<std::string> out;
  rule* r = findrule(run, rulename);
  if (r == nullptr) return {"<no rule>"};
  for (target* t : r->deps) out.push_back(t->name);
  return out;
}

// The texts come as the reader stored them: macros such as $@ still unexpanded, a leading '@'
// already taken off and kept as the command's noecho.
std::vector<std::string> cmdtexts(makerun& run, const std::string& rulename) {
  std::vector<std::string> out;
  rule* r = findrule(run, rulename);
  if (r == nullptr) return {"<no rule>"};
  for (command* c : r->cmds) out.push_back(c->text);
  return out;
}

using strings = std::vector<std::string>;

// ---- Line classes ---------------------------------------------------------

TEST_F(readtest, CommandsFollowTheirRuleAcrossBlankCommentAndDirectiveLines) {
  // None of the lines between the commands ends the rule, so all three gather under `all`. The
  // last one shows that spaces start a command as well as a tab does.
  outcome o = readtext(
      "all: a b\n"
      "\techo one\n"
      "\n"
      "# comment\n"
      "   # indented comment\n"
      "ifdef NOTDEFINED\n"
      "\techo skipped\n"
      "else\n"
      "\techo two # cut here\n"
      "endif\n"
      "  @echo three\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(depnames(run(), "all"), (strings{"a", "b"}));
  EXPECT_EQ(cmdtexts(run(), "all"), (strings{"echo one", "echo two", "echo three"}));
  EXPECT_TRUE(findrule(run(), "all")->cmds[2]->noecho);
  // With curline back at -1, messages after the reading carry no file and line.
  EXPECT_EQ(run().curline, -1);
}

TEST_F(readtest, AMacroDefinitionEndsThePendingRule) {
  outcome o = readtext(
      "all:\n"
      "\techo one\n"
      "X = 1\n"
      "\techo two\n");
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: makefile, line 4: rules must be after target\n");
  EXPECT_EQ(cmdtexts(run(), "all"), (strings{"echo one"}));
}

TEST_F(readtest, CommandWithoutRule) {
  outcome o = readtext("\n\techo x\n", "my.mk");
  EXPECT_EQ(o.err, "mk392: my.mk, line 2: rules must be after target\n");
}

TEST_F(readtest, MessageOfAContinuedLineCarriesItsLastPhysicalLine) {
  outcome o = readtext("A = 1\nB = \\\n  $(x\\\n  y\n");
  EXPECT_EQ(o.err, "mk392: makefile, line 4: Improper macro.\n\n");
}

TEST_F(readtest, CommentsAreCutOutsideQuotes) {
  // White space before a cut comment goes too, so A is "x". The unclosed quote in D shields the
  // rest of its line. E shows that '#' needs no space before it. In G the two backslashes make one
  // ordinary backslash, so the quote after them opens a stretch.
  outcome o = readtext(
      "A = x # comment\n"
      "B = 'a # b' # c\n"
      "C = \"it\\\"s # x\" y # z\n"
      "D = 'open # to the end\n"
      "E = a#b\n"
      "F = -DQ=\\\"q\\\" # a quote after a backslash opens nothing\n"
      "G = a\\\\\"b # c\" # d\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(valueof("A"), "x");
  EXPECT_EQ(valueof("B"), "'a # b'");
  EXPECT_EQ(valueof("C"), "\"it\\\"s # x\" y");
  EXPECT_EQ(valueof("D"), "'open # to the end");
  EXPECT_EQ(valueof("E"), "a");
  EXPECT_EQ(valueof("F"), "-DQ=\\\"q\\\"");
  EXPECT_EQ(valueof("G"), "a\\\\\"b # c\"");
}

// ---- Conditionals ---------------------------------------------------------

TEST_F(readtest, ConditionalBranches) {
  host::setenv("MK392_READ_ENV", "1");
  outcome o = readtext(
      "EMPTY =\n"
      "ifdef EMPTY\nR1 = yes\nelse\nR1 = no\nendif\n"
      "ifndef EMPTY\nR2 = yes\nelse\nR2 = no\nendif\n"
      "ifdef MK392_READ_ENV\nR3 = env\nendif\n"
      "ifdef UNDEF\nR4 = bad\nelse\nR4 = first\nelse\nR5 = second\nendif\n"
      "ifdef EMPTY\nR6 = a\nelse\nR6 = b\nelse\nR6 = c\nendif\n"
      "ifdef UNDEF\n"
      "  ifndef UNDEF\nR7 = inner\n  else\nR7 = innerelse\n  endif\n"
      "else\nR8 = outerelse\nendif\n"
      "N = EMPTY\nifdef $(N) trailing words\nR9 = expanded\nendif\n"
      "\tifdef EMPTY\nR10 = indented\n\tendif\n"
      "ifdef\tEMPTY\nR11 = tab\nendif\n");
  // Comes before the ASSERT, which leaves the test when it fails and would leave the variable set
  // for later tests.
  host::unsetenv("MK392_READ_ENV");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(valueof("R1"), "yes");
  EXPECT_EQ(valueof("R2"), "no");
  EXPECT_EQ(valueof("R3"), "env");
  EXPECT_EQ(valueof("R4"), "first");
  // An else is no toggle: its part is read whenever the condition of its ifdef was false. With
  // UNDEF both else parts are read, giving R4 and R5; with EMPTY neither is, so R6 stays "a".
  EXPECT_EQ(valueof("R5"), "second");
  EXPECT_EQ(valueof("R6"), "a");
  // In a skipped branch an inner condition that holds by itself, here ifndef UNDEF, opens nothing.
  // Its else and endif are still paired with it, so R8 falls under the outer else.
  EXPECT_EQ(valueof("R7"), "<none>");
  EXPECT_EQ(valueof("R8"), "outerelse");
  EXPECT_EQ(valueof("R9"), "expanded");
  EXPECT_EQ(valueof("R10"), "indented");
  EXPECT_EQ(valueof("R11"), "tab");
  // ifdef made a record for the name it asked about.
  EXPECT_EQ(run().shared.macroindex.count("UNDEF"), 1u);
}

std::string nestedifdefs(int levels, const char* name) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += std::string("ifdef ") + name + "\n";
  s += "DEEP = yes\n";
  for (int i = 0; i < levels; ++i) s += "endif\n";
  return s;
}

TEST_F(readtest, SixLevelsAreAllowed) {
  outcome o = readtext("D =\n" + nestedifdefs(6, "D"));
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(valueof("DEEP"), "yes");
}

TEST_F(readtest, ConditionalFailures) {
  // The depth limit counts conditionals in skipped text too, as the UNDEF row shows. A bare ifdef
  // with nothing after it is no conditional: it ends as an ordinary line with -1, and in skipped
  // text it needs no endif. The name is the first word before expansion, so x does not step in for
  // an empty $(E). A missing endif is noticed one line past the last.
  const struct {
    std::string text;
    int status;
    std::string message;
  } rows[] = {
      {"D =\n" + nestedifdefs(7, "D"), 1,
       "mk392: makefile, line 8: ifdef/ifndef: nesting too deep\n"},
      {nestedifdefs(7, "UNDEF"), 1,
       "mk392: makefile, line 7: ifdef/ifndef: nesting too deep\n"},
      {"ifdef   \nendif\n", 1,
       "mk392: makefile, line 1: ifdef: missing or invalid macro name\n"},
      {"ifndef $(NOTHING)\nendif\n", 1,
       "mk392: makefile, line 1: ifdef: missing or invalid macro name\n"},
      {"ifdef $(E) x\nendif\n", 1,
       "mk392: makefile, line 1: ifdef: missing or invalid macro name\n"},
      {"A=1\nelse\n", 1, "mk392: makefile, line 2: else: too much else\n"},
      {"endif\n", 1, "mk392: makefile, line 1: endif: too much endif\n"},
      {"ifdef X\nA=1\n", 1, "mk392: makefile, line 3: missing endif\n"},
      {"ifdef\n", -1, "mk392: makefile, line 1: Unexpected end of line seen\n"},
      {"ifdef UNDEF\nifdef\nendif\n", 0, ""},
      {"ifdef UNDEF\n\tnot a command\n$(junk\nendif\n", 0, ""},
  };
  for (const auto& r : rows) {
    restart();
    outcome o = readtext(r.text);
    EXPECT_EQ(o.exited, r.status != 0) << r.text;
    EXPECT_EQ(o.status, r.status) << r.text;
    EXPECT_EQ(o.err, r.message) << r.text;
  }
}

// ---- Include and export ---------------------------------------------------

TEST_F(readtest, IncludeReadsTheFileWithItsOwnNameAndState) {
  std::string inc = file("inc.mk",
                         "INC = included\n"
                         "lib: x.c\n"
                         "\techo lib\n");
  outcome o = readtext(
      "all: a\n"
      "include " + inc + "\n"
      "\techo all\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(valueof("INC"), "included");
  EXPECT_EQ(cmdtexts(run(), "lib"), (strings{"echo lib"}));
  // The include did not end the including file's rule.
  EXPECT_EQ(cmdtexts(run(), "all"), (strings{"echo all"}));
  EXPECT_EQ(run().firstrule, findrule(run(), "all"));
}

TEST_F(readtest, MessagesNameTheIncludedFileAndThenTheIncludingOne) {
  std::string bad = file("bad.mk", "A = 1\n$(x\n");
  outcome o = readtext("X = 1\ninclude " + bad + "\n");
  EXPECT_EQ(o.err, "mk392: " + bad + ", line 2: Improper macro.\n\n");

  restart();
  std::string good = file("good.mk", "A = 1\n\nB = 2\n");
  o = readtext("X = 1\ninclude " + good + "\n$(y\n");
  EXPECT_EQ(o.err, "mk392: makefile, line 3: Improper macro.\n\n");
}

TEST_F(readtest, AStreamThatCannotBeReadToItsEndIsAnError) {
  /// A directory opens as a stream here, but reading it fails.
  std::FILE* f = std::fopen(dir.string().c_str(), "r");
  ASSERT_NE(f, nullptr);
  outcome o = runcaptured(run(), [&] { readmakefile(run(), f, "dirfile"); });
  // A read error stops the input just as the end of a file does. Taken for the end, it would make
  // the directory pass for an empty makefile.
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: dirfile, line 1: cannot read dirfile\n");
}

TEST_F(readtest, IncludeFailures) {
  std::string openif = file("openif.mk", "ifdef X\n");
  std::string cmdfirst = file("cmdfirst.mk", "\techo x\n");
  std::string loop = (dir / "loop.mk").string();
  file("loop.mk", "include " + (dir / "back.mk").string() + "\n");
  file("back.mk", "include " + loop + "\n");
  std::string subdir = (dir / "sub.mk").string();
  std::filesystem::create_directories(subdir);
  // The rest of an include line is the path, so '#' starts no comment there. Conditionals and the
  // pending rule belong to one file: the endif after the include does not close the ifdef in
  // openif.mk, and cmdfirst.mk cannot add its command to `all`.
  const struct {
    std::string text;
    std::string message;
  } rows[] = {
      {"A=1\ninclude nosuch.mk\n",
       "mk392: makefile, line 2: cannot open nosuch.mk\n"},
      {"include nosuch.mk # comment\n",
       "mk392: makefile, line 1: cannot open nosuch.mk # comment\n"},
      {"include $(NOTHING)\n",
       "mk392: makefile, line 1: include: requires a pathname\n"},
      {"ifdef X\ninclude " + openif + "\nendif\n",
       "mk392: " + openif + ", line 2: missing endif\n"},
      {"all:\ninclude " + cmdfirst + "\n",
       "mk392: " + cmdfirst + ", line 1: rules must be after target\n"},
      {"include makefile\n",
       "mk392: makefile, line 1: include: makefile is already being read\n"},
      {"include " + loop + "\n",
       "mk392: " + (dir / "back.mk").string() + ", line 1: include: " + loop +
           " is already being read\n"},
      {"A=1\ninclude " + subdir + "\n",
       "mk392: makefile, line 2: cannot open " + subdir + "\n"},
  };
  for (const auto& r : rows) {
    restart();
    // The include in that row is reached only with X defined; otherwise the branch would be
    // skipped and nothing would fail.
    if (r.text.rfind("ifdef X", 0) == 0) setmacro(run(), "X", "1", 0);
    outcome o = readtext(r.text);
    EXPECT_TRUE(o.exited) << r.text;
    EXPECT_EQ(o.status, 1) << r.text;
    EXPECT_EQ(o.err, r.message) << r.text;
  }
}

TEST_F(readtest, AFileIsBeingReadUnderEitherSeparator) {
  // The same file named with '\\' and with '/' is one file being read.
  std::filesystem::create_directories(dir / "sub");
  std::string fwd = (dir / "sub" / "a.mk").string();
  std::string back = dir.string() + "\\sub\\a.mk";
  file("sub/a.mk", "A = 1\ninclude " + back + "\n");
  outcome o = readtext("include " + fwd + "\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: " + fwd + ", line 2: include: " + back + " is already being read\n");

  // Once a file has been read (also when its reading ended the run), it
  // may be included again.
  restart();
  std::string twice = file("twice.mk", "N += x\n");
  // The first two includes each add an x; the third reads a.mk, whose include of itself ends the
  // run. What was defined before stays, so N is "x x".
  o = readtext("include " + twice + "\ninclude " + twice + "\ninclude " + fwd + "\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(valueof("N"), "x x");
  restart();
  o = readtext("include " + twice + "\n", fwd);
  EXPECT_FALSE(o.exited) << o.err;
}

TEST_F(readtest, DeepIncludesWithoutACycle) {
  // Each file includes the next and then defines its macro: the innermost
  // is read first, and every file's line count comes back after its
  // include.
  const int depth = 300;
  for (int i = 1; i <= depth; ++i) {
    std::string text = i < depth ? "include " + (dir / ("d" + std::to_string(i + 1) + ".mk")).string() + "\n" : "";
    file("d" + std::to_string(i) + ".mk", text + "D += " + std::to_string(i) + "\n");
  }
  outcome o = readtext("include " + (dir / "d1.mk").string() + "\n$(bad\n");
  EXPECT_EQ(o.err, "mk392: makefile, line 2: Improper macro.\n\n");
  // Each file appends its number after its include returns, so the numbers start from the deepest
  // file: a depth of 3 would give "3 2 1".
  std::string want = std::to_string(depth);
  for (int i = depth - 1; i >= 1; --i) want += " " + std::to_string(i);
  EXPECT_EQ(valueof("D"), want);
}

TEST_F(readtest, ExportSetsTheEnvironment) {
  // The $$ keeps a reference to B in the value, which must be worked out by the time the variable
  // is set. The name is expanded as well, and the words after it are ignored.
  outcome o = readtext(
      "B = base\n"
      "MK392_READ_EXP = $$(B)-x\n"
      "N = MK392_READ_EXP\n"
      "export $(N) more words\n");
  ASSERT_FALSE(o.exited) << o.err;
  std::string v;
  ASSERT_TRUE(host::getenv("MK392_READ_EXP", v));
  EXPECT_EQ(v, "base-x");
  host::unsetenv("MK392_READ_EXP");

  restart();
  o = readtext("A=1\nexport $(NOTHING)\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: makefile, line 2: export: missing or invalid macro name\n");
}

// ---- Showing lines --------------------------------------------------------

TEST_F(readtest, ShowlinesEchoesDefinitionsRulesAndCommandsInAFrame) {
  run().opts.showlines = true;
  outcome o = readtext(
      "# comment\n"
      "X = 1 # c\n"
      "\n"
      "ifdef X\n"
      "all: b\n"
      "\t@echo $(X)\n"
      "endif\n"
      "ifdef NOPE\n"
      "skipped: x\n"
      "endif\n",
      "rules.mk");
  ASSERT_FALSE(o.exited) << o.err;
  // Lines are shown as written, with the comment kept and $(X) unexpanded. Blank lines, whole-line
  // comments, conditional lines and the contents of a skipped branch are left out.
  EXPECT_EQ(o.out,
            ">>>>>>>>>>>>>> Reading rules.mk\n"
            "X = 1 # c\n"
            "all: b\n"
            "\t@echo $(X)\n"
            ">>>>>>>>>>>>>> End of  rules.mk\n");
}

TEST_F(readtest, NullStreamReadsNothing) {
  EXPECT_EQ(readmakefile(run(), nullptr, "x"), 0);
}

// ---- Rule lines -----------------------------------------------------------

TEST_F(readtest, RuleLines) {
  // The colon after the drive letter in c:/src/x.obj belongs to the name, while the one in all:b
  // ends it. $(O) is expanded when the line is read; $@ in a command is not.
  outcome o = readtext(
      "O = main.c\n"
      "prog lib: $(O) util.c; echo $@ done\n"
      "all:b c\n"
      "c:/src/x.obj: x.c\n"
      "y : z\n"
      "semi:dep;cmd one\n"
      "tail: d ;@cmd two\n"
      "glued:a;b c\n"
      "empty: ;\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(depnames(run(), "prog"), (strings{"main.c", "util.c"}));
  EXPECT_EQ(depnames(run(), "lib"), (strings{"main.c", "util.c"}));
  EXPECT_EQ(cmdtexts(run(), "prog"), (strings{"echo $@ done"}));
  // This compares command pointers, not texts: both targets of the line share the same command
  // records, so changing one changes the other.
  EXPECT_EQ(findrule(run(), "prog")->cmds, findrule(run(), "lib")->cmds);
  EXPECT_EQ(depnames(run(), "all"), (strings{"b", "c"}));
  EXPECT_EQ(depnames(run(), "c:/src/x.obj"), (strings{"x.c"}));
  EXPECT_EQ(depnames(run(), "y"), (strings{"z"}));
  EXPECT_EQ(depnames(run(), "semi"), (strings{"dep"}));
  EXPECT_EQ(cmdtexts(run(), "semi"), (strings{"cmd one"}));
  EXPECT_EQ(depnames(run(), "tail"), (strings{"d"}));
  EXPECT_EQ(cmdtexts(run(), "tail"), (strings{"cmd two"}));
  EXPECT_TRUE(findrule(run(), "tail")->cmds[0]->noecho);
  EXPECT_EQ(depnames(run(), "glued"), (strings{"a"}));
  EXPECT_EQ(cmdtexts(run(), "glued"), (strings{"b c"}));
  EXPECT_EQ(cmdtexts(run(), "empty"), (strings{""}));
  EXPECT_EQ(run().firstrule, findrule(run(), "prog"));
}

TEST_F(readtest, ALineWithAnEqualsSignIsADefinition) {
  outcome o = readtext("a: b=c\n");
  ASSERT_FALSE(o.exited) << o.err;
  // The '=' outranks the ':'. The macro takes the first word, "a:", as its name; b is in neither
  // the name nor the value.
  EXPECT_EQ(valueof("a:"), "c");
  EXPECT_EQ(findrule(run(), "a"), nullptr);
}

TEST_F(readtest, LinesWithoutAColonEndWithStatus255) {
  for (const char* text : {"x: y\n", "just words\n", "E =\n$(E)\n", "ifdef\n"}) {
    restart();
    outcome o = readtext(text);
    EXPECT_TRUE(o.exited) << text;
    EXPECT_EQ(o.status, -1) << text;
    EXPECT_NE(o.err.find(": Unexpected end of line seen\n"), std::string::npos)
        << text;
  }
}

TEST_F(readtest, DependenciesAccumulateButCommandsComeOnce) {
  outcome o = readtext(
      "prog: a.obj\n"
      "prog: b.obj\n"
      "\tlink\n"
      "prog: c.obj\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(depnames(run(), "prog"), (strings{"a.obj", "b.obj", "c.obj"}));
  EXPECT_EQ(cmdtexts(run(), "prog"), (strings{"link"}));

  restart();
  o = readtext("prog:\n\tone\nprog:\n\ttwo\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "mk392: makefile, line 5: Too many rules defined for target prog\n");
}

TEST_F(readtest, FirstruleSkipsDotNames) {
  outcome o = readtext(".c.obj:\n\tcc $<\n.SUFFIXES: .c\nfirst second: x\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(run().firstrule, findrule(run(), "first"));
}

TEST_F(readtest, ALineWithoutTargetsAttachesNothing) {
  outcome o = readtext(": a b; echo orphan\nreal: c\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(depnames(run(), "real"), (strings{"c"}));
  EXPECT_TRUE(cmdtexts(run(), "real").empty());
}

// ---- Special targets ------------------------------------------------------

TEST_F(readtest, SpecialTargets) {
  // An empty .SUFFIXES line clears the list, so only .asm is left, while an empty .PRECIOUS line
  // clears nothing. A second .DEFAULT replaces the commands of the first, where an ordinary target
  // would end the run. Names with a leading dot give no first rule.
  outcome o = readtext(
      ".SUFFIXES: .c .obj\n"
      ".SUFFIXES:\n"
      ".SUFFIXES: .asm\n"
      ".PRECIOUS: keep.obj\n"
      ".PRECIOUS:\n"
      ".DEFAULT:\n\tfirst\n"
      ".DEFAULT:\n\tsecond\n"
      ".SILENT:\n"
      ".IGNORE:\n");
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(run().suffixrule, findrule(run(), ".SUFFIXES"));
  EXPECT_EQ(depnames(run(), ".SUFFIXES"), (strings{".asm"}));
  EXPECT_EQ(depnames(run(), ".PRECIOUS"), (strings{"keep.obj"}));
  EXPECT_EQ(cmdtexts(run(), ".DEFAULT"), (strings{"second"}));
  EXPECT_TRUE(run().opts.silent);
  EXPECT_TRUE(run().opts.ignore);
  EXPECT_EQ(run().firstrule, nullptr);
}

TEST_F(readtest, ManyRulesReadInOnePass) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "t" + std::to_string(i) + ": d" + std::to_string(i) + " common\n\tcmd " +
            std::to_string(i) + "\n";
  }
  outcome o = readtext(text);
  ASSERT_FALSE(o.exited) << o.err;
  EXPECT_EQ(depnames(run(), "t1999"), (strings{"d1999", "common"}));
  EXPECT_EQ(cmdtexts(run(), "t0"), (strings{"cmd 0"}));
  EXPECT_EQ(run().firstrule, findrule(run(), "t0"));
  // There is one record per name: 2000 targets, 2000 dependencies d0 to d1999, and common once,
  // however many rules name it.
  EXPECT_EQ(run().records.targetindex.size(), 4001u);
}

}  // namespace
