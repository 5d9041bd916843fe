/*
 * Checks parsing, masking, environment building and comparison on short texts held in the tests,
 * without running a program. The parser tests look at the filled testcase or at the start of the
 * caseerror message. sample supplies fixed paths to the placeholder and environment tests. Where
 * outputs differ, the comparison tests look for pieces of the report, or just for one that is not
 * empty.
 */
#include "runner_case.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(ParseCase, AllSections) {
  testcase c = parsecase(
      "Free text.\n"
      "=== file makefile\n"
      "all:\n"
      "\t@echo yes\n"
      "=== file sub/args.txt noeol\n"
      "-c\n"
      "main.c\n"
      "=== file dos.mk crlf\n"
      "a = 1\n"
      "\n"
      "=== file dos.txt noeol crlf\n"
      "x\n"
      "y\n"
      "=== env\n"
      "X=1\n"
      "\n"
      "-COPYRIGHT\n"
      "=== run\n"
      "mk392 -n all\n"
      "=== stdout\n"
      "echo yes\n"
      "=== stderr re\n"
      "mk392: .*\n"
      "=== status\n"
      " 3 \n"
      "=== keep-tmp\n"
      "=== needs make clangd\n");
  EXPECT_EQ(c.description, "Free text.\n");
  ASSERT_EQ(c.files.size(), 4u);
  EXPECT_EQ(c.files[0].name, "makefile");
  EXPECT_EQ(c.files[0].content, "all:\n\t@echo yes\n");
  EXPECT_EQ(c.files[1].name, "sub/args.txt");
  // noeol drops only the last line end; the one after -c stays.
  EXPECT_EQ(c.files[1].content, "-c\nmain.c");
  // The blank body line belongs to the file and gets its CR LF too.
  EXPECT_EQ(c.files[2].content, "a = 1\r\n\r\n");
  EXPECT_EQ(c.files[3].content, "x\r\ny");
  // Blank lines between entries are skipped, and the order is kept.
  EXPECT_EQ(c.env, (std::vector<std::string>{"X=1", "-COPYRIGHT"}));
  EXPECT_EQ(c.run, "mk392 -n all\n");
  EXPECT_EQ(c.out.text, "echo yes\n");
  EXPECT_FALSE(c.out.regex);
  EXPECT_EQ(c.err.text, "mk392: .*\n");
  EXPECT_TRUE(c.err.regex);
  EXPECT_EQ(c.status, 3);
  EXPECT_TRUE(c.keeptmp);
  EXPECT_EQ(c.needs, (std::vector<std::string>{"make", "clangd"}));
}

// Only run is required, and it need not come first. A file section with no lines gives an empty
// file.
TEST(ParseCase, Defaults) {
  testcase c = parsecase("=== run\ntrue\n=== file empty\n");
  EXPECT_EQ(c.status, 0);
  EXPECT_FALSE(c.keeptmp);
  EXPECT_EQ(c.out.text, "");
  EXPECT_EQ(c.err.text, "");
  ASSERT_EQ(c.files.size(), 1u);
  EXPECT_EQ(c.files[0].content, "");
}

// Mistakes in env entries and regexes carry the line of the entry itself; the other numbered ones
// carry the line of the section header.
TEST(ParseCase, MistakesAreReportedWithTheirLine) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"=== file a\n", "no '=== run' section"},
      {"=== run\nx\n=== run\ny\n", "line 3: section 'run' given twice"},
      {"=== run\nx\n=== needs\n", "line 3: '=== needs' names the programs"},
      {"=== run\nx\n=== needs make\nx\n", "line 3: '=== needs' has no contents"},
      {"=== run\n=== file a\n=== file a\n", "line 3: file 'a' given twice"},
      {"=== run\n=== file ../a\n", "line 2: file name must be relative"},
      {"=== run\n=== file /a\n", "line 2: file name must be relative"},
      {"=== run\n=== file a eol\n", "line 2: expected '=== file NAME [crlf] [noeol]'"},
      {"=== run\n=== file a crlf crlf\n", "line 2: expected '=== file NAME [crlf] [noeol]'"},
      {"=== run\n=== file\n", "line 2: expected '=== file NAME [crlf] [noeol]'"},
      {"=== run\n=== stdout regex\n", "line 2: expected '=== stdout [re]'"},
      {"=== run\n=== env\nX=1\nnot an entry\n", "line 4: expected NAME=VALUE or -NAME"},
      {"=== run\n=== status\nzero\n", "line 2: bad status 'zero'"},
      {"=== run\n=== status\n", "line 2: '=== status' needs exactly one number"},
      {"=== run\n=== stderr re\nok\n(\n", "line 4: bad regex"},
      {"=== run\n=== exitcode\n", "line 2: unknown section 'exitcode'"},
  };
  for (const auto& t : cases) {
    try {
      parsecase(t.text);
      ADD_FAILURE() << "accepted: " << t.text;
    } catch (const caseerror& e) {
      // Only the start has to match, so the table can leave out the tail, such as the regex
      // library's own words after "bad regex".
      EXPECT_EQ(std::string(e.what()).rfind(t.message, 0), 0u) << e.what();
    }
  }
}

placeholders sample() {
  placeholders p;
  p.paths = {{"@WORK@", "/tmp/e2e.x/work"}, {"@BIN@", "/b/build/bin"}, {"@SIMBIN@", "/b/build/simbin"},
             {"@ETC@", "/b/build/etc"}};
  return p;
}

TEST(Placeholders, FillAndMask) {
  placeholders p = sample();
  EXPECT_EQ(p.fill("HOME=@WORK@/h:@BIN@:@BIN@"), "HOME=/tmp/e2e.x/work/h:/b/build/bin:/b/build/bin");
  EXPECT_EQ(p.mask("/b/build/simbin/c392 -o /tmp/e2e.x/work/a.obj /b/build/etc/mk392.mk"),
            "@SIMBIN@/c392 -o @WORK@/a.obj @ETC@/mk392.mk");
}

// The shorter path is listed first, so the test fails if mask takes the paths in list order.
TEST(Placeholders, LongerPathWins) {
  placeholders p;
  p.paths = {{"@BIN@", "/w"}, {"@WORK@", "/w/tmp/e2e"}};
  EXPECT_EQ(p.mask("/w/tmp/e2e/x /w/y"), "@WORK@/x @BIN@/y");
}

TEST(TempNames, NumberedByFirstAppearanceAcrossStreams) {
  tempnamer t;
  EXPECT_EQ(t.mask("c392 -f @WORK@/tmp/cc0a1b2ca.tmp {main.c -o @WORK@/tmp/cc0a1b2cb.tmp}\n"
                   "a392 @WORK@/tmp/cc0a1b2cb.tmp\n"),
            "c392 -f @WORK@/tmp/@T1@ {main.c -o @WORK@/tmp/@T2@}\na392 @WORK@/tmp/@T2@\n");
  // A second call on the same tempnamer plays the second stream: the known name is still 1, and
  // the new one gets 3.
  EXPECT_EQ(t.mask("rm mk123zz.tmp cc0a1b2ca.tmp\n"), "rm @T3@ @T1@\n");
}

TEST(TempNames, OnlyTheProgramsNameForm) {
  tempnamer t;
  // The first four fail in turn: more than seven hex digits, a word going on after .tmp, no hex
  // digit, a wrong prefix. In mk1abcde.tmp the hex part gives back the e so that the letter part
  // has one.
  EXPECT_EQ(t.mask("mk12345678a.tmp mk12a.tmpx mkzz.tmp xx12a.tmp mk1abcde.tmp -omk1a.tmp"),
            "mk12345678a.tmp mk12a.tmpx mkzz.tmp xx12a.tmp @T1@ -o@T2@");
}

TEST(BuildEnv, BaseThenPassthroughThenCase) {
  testcase c;
  // Covers adding an entry, which lands behind the passthrough one, removing a base entry,
  // replacing one in place, and removing a name that is not set.
  c.env = {"X=@WORK@/x", "-COPYRIGHT", "LC_ALL=de_DE", "-NOTSET"};
  std::vector<std::string> env = buildenv(c, sample(), {"ASAN_OPTIONS=a=1"});
  EXPECT_EQ(env, (std::vector<std::string>{
                     "PATH=/b/build/bin:/b/build/simbin:/usr/local/bin:/usr/bin:/bin",
                     "HOME=/tmp/e2e.x/work/home",
                     "TMPDIR=/tmp/e2e.x/work/tmp",
                     "SIM392_LOG=/tmp/e2e.x/work/phases.log",
                     "LC_ALL=de_DE",
                     "ASAN_OPTIONS=a=1",
                     "X=/tmp/e2e.x/work/x",
                 }));
}

TEST(Compare, ExactShowsNumberedDiff) {
  EXPECT_EQ(compare("stdout", {"a\nb\n", false}, "a\nb\n"), "");
  std::string r = compare("stdout", {"a\nb\nc\n", false}, "a\nB\nc\nd");
  EXPECT_NE(r.find("stdout differs"), std::string::npos) << r;
  EXPECT_NE(r.find("-   2 | b\n+   2 | B\n"), std::string::npos) << r;
  EXPECT_NE(r.find("+   4 | d\\ (no newline at end)"), std::string::npos) << r;
}

TEST(Compare, ExactShowsInvisibleDifferences) {
  std::string r = compare("stderr", {"head  \n", false}, "head\t\r\n");
  // The line keeps its own two blanks, and four more stand before the count.
  EXPECT_NE(r.find("-   1 | head      (2 trailing blanks)"), std::string::npos) << r;
  EXPECT_NE(r.find("+   1 | head\\t\\r\n"), std::string::npos) << r;
}

TEST(Compare, RegexMatchesWholeLines) {
  expectedoutput want{"mk392: .*\n[0-9]+\n", true};
  EXPECT_EQ(compare("stderr", want, "mk392: oops\n42\n"), "");
  // From here on each output must give a report: text after a match, text before it, a line too
  // few, one too many, and no final newline.
  EXPECT_NE(compare("stderr", want, "mk392: oops\n42x\n"), "");
  EXPECT_NE(compare("stderr", want, "xmk392: oops\n42\n"), "");
  EXPECT_NE(compare("stderr", want, "mk392: oops\n"), "");
  EXPECT_NE(compare("stderr", want, "mk392: oops\n42\n7\n"), "");
  EXPECT_NE(compare("stderr", want, "mk392: oops\n42"), "");
}

}  // namespace
}  // namespace e2e
