/*
 * Checks the command runner's pieces on fixed inputs: quote removal, rebuilt lines, inline
 * references, inline files and temporary command files, with one command run to its end through
 * runcommands. The string pieces take their inputs from tables or literal word lists. Those that
 * write files use a fixture that points TMPDIR at a private directory, so a test can look there
 * for leftovers. Order matters where calls are chained: a line is cut into words before unquote
 * takes the last quotes off, and makeready supplies the words that cmdfileneeded and writecmdfile
 * work on.
 */
#include "action.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader_testing.h"
#include "host.h"
#include "state.h"
#include "words.h"

namespace {

// ---- unquote ---------------------------------------------------------------

struct unquotecase {
  // Both texts are C++ literals, so one backslash of the real text is written as two.
  const char* in;
  const char* out;
};

TEST(Unquote, ThreeStates) {
  // In the row 'a\'b' the backslash stays and the quote after it closes the stretch; b then stands
  // outside quotes, and the last quote opens a stretch that is not closed. That gives a\b.
  const unquotecase cases[] = {
      // outside quotes
      {"plain text", "plain text"},
      {"\"a b\"", "a b"},
      {"'a b'", "a b"},
      {"\\\"", "\""},          // \" gives a lone quote that opens nothing
      {"\\\"a b", "\"a b"},    //   ... so the rest stays unquoted
      {"\\'x", "'x"},
      {"\\\\", "\\"},
      {"a\\nb", "a\\nb"},      // a backslash before a letter stays
      {"x\\", "x\\"},          // a backslash at the end stays
      {"it's x", "its x"},     // the apostrophe opens a quoted stretch
      // inside double quotes
      {"\"a\\\"b\"", "a\"b"},
      {"\"\\\\\\\\\"", "\\\\"}, // two escaped backslashes
      {"\"\\\\\"", "\\"},
      {"\"a\\nb\"", "a\\nb"},
      {"\"it's\"", "it's"},
      {"\"a\\'b\"", "a\\'b"},  // \' is not special inside double quotes
      // inside single quotes
      {"'\\\"'", "\\\""},
      {"'a\"b'", "a\"b"},
      {"'a\\'b", "a\\b"},       // the backslash does not protect the quote
      // unclosed
      {"\"abc", "abc"},
      {"'abc", "abc"},
      {"", ""},
      {"a\"b c\"d", "ab cd"},
  };
  for (const unquotecase& c : cases) {
    // unquote changes its argument in place, so it gets a copy and c.in stays intact for the
    // failure message.
    std::string text = c.in;
    unquote(text);
    EXPECT_EQ(text, c.out) << "input: " << c.in;
  }
}

// ---- quoteformake ----------------------------------------------------------

TEST(QuoteForMake, Cases) {
  // Outer quotes go, while double quotes inside single quotes come out with a backslash before
  // them: X='"a b"' becomes X=\"a b\". In 'it''s' two stretches touch and join to its.
  const unquotecase cases[] = {
      {"mk392 -f sub.mk all", "mk392 -f sub.mk all"},
      {"mk392 \"X=a b\"", "mk392 X=a b"},
      {"mk392 X='\"a b\"'", "mk392 X=\\\"a b\\\""},
      {"mk392 'a\\b'", "mk392 a\\b"},          // backslashes are not doubled
      {"mk392 'it''s'", "mk392 its"},
      {"mk392 \\\"x\\\"", "mk392 \\\"x\\\""},  // escaped quotes survive escaped
  };
  for (const unquotecase& c : cases) EXPECT_EQ(quoteformake(c.in), c.out) << "input: " << c.in;
}

/// A value in double quotes, written inside single quotes, reaches the
/// nested run as one word with its double quotes.
TEST(QuoteForMake, DoubleQuotedValueSurvivesTheWordCut) {
  // quoteformake gives mk392 all X=\"a b\" and splitformake cuts that at blanks, except between
  // the escaped quotes, so three words result and not four.
  std::vector<std::string> words = splitformake(quoteformake("mk392 all X='\"a b\"'"));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1], "all");
  // The word still carries its backslashes after the cut. Without them unquote would take the
  // double quotes as quoting and drop them.
  unquote(words[2]);
  EXPECT_EQ(words[2], "X=\"a b\"");
}

/// The words after such a value are words of their own, and a command of
/// another program that got the treatment (MAKE empty) keeps the words of
/// a value written with backslashes.
TEST(QuoteForMake, WordsAfterAQuotedValueStayApart) {
  struct row {
    const char* text;
    std::vector<std::string> words;  ///< after the final removal of quotes
  };
  // In the fourth row the plain double quotes hold nothing together, so it's and a are two words.
  // In the last row the escaped quote has no partner, and the rest of the line, y included, falls
  // into its word.
  const row rows[] = {
      {"mk392 X='\"a b\"' goal Y=1", {"mk392", "X=\"a b\"", "goal", "Y=1"}},
      {"mk392 X='\"a\"' Y='\"b c\"'", {"mk392", "X=\"a\"", "Y=\"b c\""}},
      {"cc392 -c -DQ=\\\"q\\\" -o a.obj a.c", {"cc392", "-c", "-DQ=\"q\"", "-o", "a.obj", "a.c"}},
      {"mk392 \"it\\'s a\" b", {"mk392", "it's", "a", "b"}},
      {"mk392 X='\"open end' y", {"mk392", "X=\"open end y"}},
  };
  for (const row& r : rows) {
    std::vector<std::string> words = splitformake(quoteformake(r.text));
    // Quotes go after the cut; removed earlier, they could no longer keep "a b" together.
    for (std::string& w : words) unquote(w);
    EXPECT_EQ(words, r.words) << r.text;
  }
}

// The counterpart of the single-quoted case: bare double quotes are dropped without a trace, so
// the blank in "X=a b" cuts the value in two.
TEST(QuoteForMake, DoubleQuotesGoBeforeTheCut) {
  std::vector<std::string> words = splitformake(quoteformake("mk392 \"X=a b\""));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1], "X=a");
  EXPECT_EQ(words[2], "b");
}

// ---- the rebuilt command line ---------------------------------------------

TEST(Rebuild, WhiteSpaceCollapsesQuotedStretchesStay) {
  EXPECT_EQ(joinwords(splitwords("echo   \"a   b\"  c")), "echo \"a   b\" c");
  // The closing carriage return and newline count as white space and leave no empty word, so the
  // line ends without a blank.
  EXPECT_EQ(joinwords(splitwords("\t cc392\t\t-c  'x  y'\r\n")), "cc392 -c 'x  y'");
  EXPECT_EQ(joinwords(splitwords("a'b  c'd   e")), "a'b  c'd e");
  EXPECT_EQ(joinwords({}), "");
}

// Such an empty word is what inlineref leaves where a tag stood as a word of its own. The blank
// before it stays in the line, here as a trailing blank or as two blanks in a row.
TEST(Rebuild, EmptyWordKeepsItsBlank) {
  EXPECT_EQ(joinwords({"cat", "/tmp/mk1.tmp", ""}), "cat /tmp/mk1.tmp ");
  EXPECT_EQ(joinwords({"a", "", "b"}), "a  b");
}

// ---- inline references -----------------------------------------------------

TEST(InlineRef, TagInTheWordOrTheNext) {
  freshrun fresh;
  std::string head, tag;
  std::vector<std::string> w = {"cat", "<<EOF"};
  ASSERT_TRUE(inlineref(fresh.run, w, 1, head, tag));
  EXPECT_EQ(head, "");
  EXPECT_EQ(tag, "EOF");

  w = {"prog", "-f<<END", "x"};
  ASSERT_TRUE(inlineref(fresh.run, w, 1, head, tag));
  EXPECT_EQ(head, "-f");
  EXPECT_EQ(tag, "END");
  EXPECT_EQ(w[2], "x");

  // The tag's word is emptied and not erased, so the words behind it keep their indexes.
  w = {"cat", "<<", "EOF", "more"};
  ASSERT_TRUE(inlineref(fresh.run, w, 1, head, tag));
  EXPECT_EQ(tag, "EOF");
  EXPECT_EQ(w[2], "");  // the tag's word stays as an empty word
  EXPECT_EQ(w[3], "more");

  w = {"cat", "x<"};
  EXPECT_FALSE(inlineref(fresh.run, w, 1, head, tag));
  // Two '<' with text between them are no mark; they have to be adjacent.
  w = {"a<b<c"};
  EXPECT_FALSE(inlineref(fresh.run, w, 0, head, tag));
}

TEST(InlineRef, OnlyTheFirstMarkCountsAndQuotesDoNotProtect) {
  freshrun fresh;
  std::string head, tag;
  std::vector<std::string> w = {"a<<b<<c"};
  ASSERT_TRUE(inlineref(fresh.run, w, 0, head, tag));
  EXPECT_EQ(head, "a");
  EXPECT_EQ(tag, "b<<c");

  // The cut at "<<" ignores the quotes, so the opening one stays with the head and the closing one
  // becomes part of the tag.
  w = {"echo", "\"x<<EOF\""};
  ASSERT_TRUE(inlineref(fresh.run, w, 1, head, tag));
  EXPECT_EQ(head, "\"x");
  EXPECT_EQ(tag, "EOF\"");

  // The search runs from the left: the first two '<' form the mark and the third begins the tag.
  w = {"<<<EOF"};
  ASSERT_TRUE(inlineref(fresh.run, w, 0, head, tag));
  EXPECT_EQ(head, "");
  EXPECT_EQ(tag, "<EOF");
}

TEST(InlineRef, MissingTagEndsTheRun) {
  freshrun fresh;
  std::string head, tag;
  std::vector<std::string> w = {"cat", "<<"};
  // Ending the run means throwing a runstop that carries the exit status and the message. FAIL is
  // reached when inlineref returns normally.
  try {
    inlineref(fresh.run, w, 1, head, tag);
    FAIL() << "the run did not stop";
  } catch (const runstop& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.message, "mk392: << requires a tag name\n");
  }
}

// ---- inline files and temporary command files ------------------------------

/// A private TMPDIR and fresh options for each test.
class RunnerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("action_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that was cut short may have left, since tmpdirempty would count
    // it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    hadtmpdir = host::getenv("TMPDIR", oldtmpdir);
    host::setenv("TMPDIR", dir.string());
    // Made after TMPDIR points at the private directory, and dropped in TearDown before the old
    // value returns, so the run does not see the variable change.
    fresh = std::make_unique<freshrun>();
  }
  void TearDown() override {
    fresh.reset();
    // A TMPDIR that was not set before is unset again, not left as an empty value.
    if (hadtmpdir) {
      host::setenv("TMPDIR", oldtmpdir);
    } else {
      host::unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(dir);
  }
  std::vector<command*> commands(std::initializer_list<const char*> lines) {
    std::vector<command*> cmds;
    for (const char* l : lines) cmds.push_back(addcommand(fresh->run, l));
    return cmds;
  }
  static std::string contents(const std::string& name) {
    // Binary mode keeps line ends as they were written. A file that cannot be opened reads as
    // empty text, so existence is checked separately where it counts.
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool tmpdirempty() const { return std::filesystem::is_empty(dir); }

  std::unique_ptr<freshrun> fresh;

  std::filesystem::path dir;
  bool hadtmpdir = false;
  std::string oldtmpdir;
};

TEST_F(RunnerFiles, InlineTextUpToTheTagLine) {
  setmacro(fresh->run, "ACTX", "value of x", 0);
  // Entry 0 is the command, 1 and 2 are text, and 3 ends the text because it begins with EOF; the
  // rest of that line does not matter. Hence the cursor ends on 3.
  std::vector<command*> cmds =
      commands({"@-cat <<EOF", "hello $(ACTX)", "\"a b\"  'c'", "EOFX rest", "echo after"});
  std::size_t cursor = 0;
  std::string name;
  {
    inlineset files;
    name = inlinefile(fresh->run, cmds, cursor, "EOF", files);
    EXPECT_EQ(cursor, 3u);
    ASSERT_EQ(files.names.size(), 1u);
    EXPECT_EQ(files.names[0], name);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(name.rfind((dir / "mk").string(), 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    EXPECT_EQ(contents(name), "hello value of x\na b  c\n");
    // The command's prefixes pass on to the terminating line.
    EXPECT_TRUE(cmds[3]->noecho);
    EXPECT_TRUE(cmds[3]->noerror);
    // The "@-" of the command sets noecho and noerror but not useshell, and the line after the
    // terminating one gets none of them.
    EXPECT_FALSE(cmds[3]->useshell);
    EXPECT_FALSE(cmds[4]->noecho);
  }
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(tmpdirempty());
}

TEST_F(RunnerFiles, TagIsCaseSensitive) {
  std::vector<command*> cmds = commands({"cat <<EOF", "eof", "EOF"});
  std::size_t cursor = 0;
  inlineset files;
  std::string name = inlinefile(fresh->run, cmds, cursor, "EOF", files);
  EXPECT_EQ(cursor, 2u);
  EXPECT_EQ(contents(name), "eof\n");
}

TEST_F(RunnerFiles, WithoutTerminatingLineEverythingBecomesText) {
  std::vector<command*> cmds = commands({"cat <<EOF", "one", "two"});
  std::size_t cursor = 0;
  inlineset files;
  std::string name = inlinefile(fresh->run, cmds, cursor, "EOF", files);
  // The cursor stops on index 2 of three entries and not past the end, so it still names a valid
  // record.
  EXPECT_EQ(cursor, 2u);  // on the last line
  EXPECT_EQ(contents(name), "one\ntwo\n");

  // The command as the last entry: an empty file, the cursor stays.
  std::vector<command*> alone = commands({"cat <<EOF"});
  cursor = 0;
  std::string empty = inlinefile(fresh->run, alone, cursor, "EOF", files);
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(contents(empty), "");
  // The first file is still listed in `files` and exists, so the second needs a name of its own.
  EXPECT_NE(empty, name);
}

TEST_F(RunnerFiles, DryRunShowsTheTextAndWritesNothing) {
  fresh->run.opts.dryrun = true;
  std::vector<command*> cmds = commands({"cat <<EOF", "\"a b\"", "EOF"});
  std::size_t cursor = 0;
  inlineset files;
  ::testing::internal::CaptureStdout();
  std::string name = inlinefile(fresh->run, cmds, cursor, "EOF", files);
  std::string out = ::testing::internal::GetCapturedStdout();
  // The shown text gets the same removal of quotes as a written file. A name is made for display,
  // but it is not listed in `files`, as there is nothing to remove.
  EXPECT_EQ(out, name + ":\na b\n");
  EXPECT_TRUE(files.names.empty());
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(cursor, 2u);
}

TEST_F(RunnerFiles, DryRunWithNoEchoOrSilentWritesTheFile) {
  // The first pass hides the command with '@', the second with the silent option. In both the text
  // is written to a file even under -n, and nothing is shown.
  for (int silent = 0; silent < 2; ++silent) {
    fresh->run.opts.dryrun = true;
    fresh->run.opts.silent = silent != 0;
    std::vector<command*> cmds = commands({silent ? "cat <<EOF" : "@cat <<EOF", "x", "EOF"});
    std::size_t cursor = 0;
    inlineset files;
    ::testing::internal::CaptureStdout();
    std::string name = inlinefile(fresh->run, cmds, cursor, "EOF", files);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(contents(name), "x\n");
    EXPECT_EQ(files.names.size(), 1u);
  }
  EXPECT_TRUE(tmpdirempty());
}

TEST_F(RunnerFiles, CommandFileDeclines) {
  // An argument counts with one blank, and the program name does not count: 125 + 1 = 126 is long
  // enough for a file, 124 + 1 = 125 is not. Two arguments of 61 and 62 add up to 62 + 63 = 125
  // and are declined too.
  const std::string long126 = "#" + std::string(124, 'x');  // 125 + 1 blank
  const std::string long125 = std::string(124, 'x');
  // An empty program name matches no word.
  setmacro(fresh->run, "TMP_CCPROG", "", 0);
  EXPECT_FALSE(cmdfileneeded(fresh->run, {"/bin/sh", long126}));
  setmacro(fresh->run, "TMP_CCPROG", "/bin/sh", 0);
  setmacro(fresh->run, "TMP_CCOPT", "-e", 0);
  EXPECT_TRUE(cmdfileneeded(fresh->run, {"/bin/sh", long126}));
  EXPECT_FALSE(cmdfileneeded(fresh->run, {"/bin/sh", long125}));             // 125 characters
  EXPECT_FALSE(cmdfileneeded(fresh->run, {"/BIN/SH", long126}));             // not the same name
  EXPECT_FALSE(cmdfileneeded(fresh->run, {"/bin/sh", std::string(61, 'a'), std::string(62, 'b')}));  // 62 + 63
}

TEST_F(RunnerFiles, CommandFileRunsThroughOneArgumentPerLine) {
  setmacro(fresh->run, "TMP_CCPROG", "/bin/sh", 0);
  setmacro(fresh->run, "TMP_CCOPT", "-e", 0);
  // 128 characters: "#xxx..." and "false", each with its blank; sh -e
  // reads them as two lines and ends with 1 at the second.
  const std::string comment = "#" + std::string(119, 'x');
  // On a single line the '#' would turn false into part of the comment and sh would end with 0.
  // The error code 1 therefore shows that the arguments stand on separate lines. The leading '-'
  // excuses the failure, so runcommands returns 0.
  std::vector<command*> cmds = commands({("-/bin/sh " + comment + " false").c_str()});
  const std::string target = "t";
  outcome o = runcaptured(fresh->run, [&] { EXPECT_EQ(runcommands(fresh->run, cmds, &target), 0); });
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.out, "/bin/sh " + comment + " false\nmk392: using temporary file\n");
  EXPECT_EQ(o.err, "mk392: *** Error code 1 (ignored)\n");
  EXPECT_TRUE(tmpdirempty());  // removed whatever the status
}

// ---- long command lines ----------------------------------------------------

/// A command line of about 1 MB: many words, runs of white space between
/// them, quoted stretches with blanks inside. `words` gets the words the
/// line is made of.
std::string longcommand(const std::string& program, std::vector<std::string>& words) {
  std::string text = program;
  words = {program};
  for (int i = 0; i < 70000; ++i) {
    // Numbers that leave 7 when divided by 1000 give a quoted stretch with the number attached,
    // which has to stay one word with its inner white space untouched.
    std::string w = i % 1000 == 7 ? "'a  \t b'" + std::to_string(i) : "src/f" + std::to_string(i) + ".obj";
    text += i % 5 == 0 ? " \t  " : " ";
    text += w;
    words.push_back(w);
  }
  return text + "  ";
}

/// Word lists compared without printing a megabyte: the first difference.
testing::AssertionResult samewords(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // Compares the common length first, so a differing word is reported in preference to a differing
  // count.
  for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i]) return testing::AssertionFailure() << "word " << i << ": " << got[i] << " for " << want[i];
  }
  if (got.size() != want.size()) return testing::AssertionFailure() << got.size() << " words for " << want.size();
  return testing::AssertionSuccess();
}

TEST_F(RunnerFiles, ALongLineKeepsItsWordsAndItsCommandFile) {
  // The command does not begin with this name, so it gets no quote treatment and its quoted
  // stretches reach rc.expanded unchanged.
  fresh->run.opts.makeprog = "mk392";
  std::vector<std::string> words;
  const std::string text = longcommand("prog", words);
  ASSERT_GT(text.size(), 1000000u);
  std::vector<command*> cmds = commands({text.c_str()});
  std::size_t cursor = 0;
  readycommand rc;
  makeready(fresh->run, cmds, cursor, rc);
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both long texts on a failure.
  EXPECT_TRUE(rc.expanded == text);
  EXPECT_TRUE(samewords(rc.words, words));
  EXPECT_TRUE(rc.line == joinwords(words));
  // Two blanks at the end go, and each of the 70000 / 5 = 14000 wide gaps shrinks from four
  // characters to one, which saves 3 * 14000.
  EXPECT_EQ(rc.line.size(), text.size() - 2 - 3 * 14000);
  EXPECT_EQ(cursor, 0u);

  setmacro(fresh->run, "TMP_CCPROG", "prog", 0);
  setmacro(fresh->run, "TMP_CCOPT", "-f", 0);
  ASSERT_TRUE(cmdfileneeded(fresh->run, rc.words));
  std::string name;
  const std::vector<std::string> argv = writecmdfile(fresh->run, rc.words, name);
  EXPECT_EQ(argv, (std::vector<std::string>{"prog", "-f", name}));
  std::string want;
  // Starts at 1 because the program stays on the command line. The words go into the file with
  // their quotes.
  for (std::size_t i = 1; i < words.size(); ++i) want += words[i] + "\n";
  EXPECT_TRUE(contents(name) == want);
  // The name is in no inlineset here, so the test removes the file itself.
  host::remove(name);
}

TEST_F(RunnerFiles, ALongLineWithInlineFiles) {
  fresh->run.opts.makeprog = "mk392";
  setmacro(fresh->run, "ACTLONG", std::string(200000, 'v'), 0);
  std::vector<std::string> words;
  const std::string text = longcommand("cat", words);
  std::vector<command*> cmds =
      commands({(text + " <<ONE -x<<TWO " + text).c_str(), "$(ACTLONG) 1", "ONE", "2", "TWO", "next"});
  std::size_t cursor = 0;
  std::string first, second;
  {
    readycommand rc;
    makeready(fresh->run, cmds, cursor, rc);
    // The two texts follow one another in the order of their marks: entry 2 ends the first, entry
    // 4 the second, and "next" is left for later.
    EXPECT_EQ(cursor, 4u);
    ASSERT_EQ(rc.files.names.size(), 2u);
    // The names are copied out because rc, whose inlineset removes the files, is gone when their
    // absence is checked.
    first = rc.files.names[0];
    second = rc.files.names[1];
    EXPECT_EQ(contents(first), std::string(200000, 'v') + " 1\n");
    EXPECT_EQ(contents(second), "2\n");

    // Each file's name stands where its "<<" stood.
    std::vector<std::string> want = words;
    want.push_back(first);
    // The head before the mark stays, so -x and the file's name form one word.
    want.push_back("-x" + second);
    want.insert(want.end(), words.begin(), words.end());
    EXPECT_TRUE(samewords(rc.words, want));
    EXPECT_TRUE(rc.line == joinwords(want));
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
