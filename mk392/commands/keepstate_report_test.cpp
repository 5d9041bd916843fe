// The files a command reports reading.
#include "keepstate_report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "reportname.h"

namespace {

using files = std::vector<std::string>;

TEST(ReportFiles, ReadsTheFilesOfEachWellFormedLine) {
  const struct {
    const char* what;
    std::string text;
    files want;
    // Counts malformed lines, with a line and its continuations as one: "a.obj: a.c \" joined to
    // "b.obj: b.c" has two colons and adds 1, not 2. Blank lines add nothing.
    std::size_t skipped;
  } cases[] = {
      {"one line", "a.obj: a.c a.h\n", {"a.c", "a.h"}, 0},
      {"no line end", "a.obj: a.c", {"a.c"}, 0},
      {"no files", "a.obj:\n", {}, 0},
      {"blanks and tabs", "  a.obj :\ta.c  \t a.h  \n", {"a.c", "a.h"}, 0},
      {"colon unspaced", "a.obj:a.c\n", {"a.c"}, 0},
      {"CR LF", "a.obj: a.c a.h\r\nb.obj: b.c\r\n", {"a.c", "a.h", "b.c"}, 0},
      {"a CR at the very end", "a.obj: a.c\r", {"a.c"}, 0},
      {"a CR inside a line is part of the name", "a.obj: a\rb.h\n", {"a\rb.h"}, 0},
      {"duplicates kept once, first place",
       "a.obj: a.c x.h a.h x.h\nb.obj: b.c a.h x.h\n",
       {"a.c", "x.h", "a.h", "b.c"},
       0},
      {"an output that is also read", "a.obj: a.obj a.c\n", {"a.obj", "a.c"}, 0},
      {"several outputs", "a.obj a.lst: a.c\n", {"a.c"}, 0},
      {"escaped blank", "a.obj: my\\ file.h\n", {"my file.h"}, 0},
      {"escaped tab", "a.obj: my\\\tfile.h\n", {"my\tfile.h"}, 0},
      {"escaped colon", "a.obj: C\\:\\inc\\x.h\n", {"C:\\inc\\x.h"}, 0},
      {"escaped output", "c\\:\\obj\\a.obj: a.c\n", {"a.c"}, 0},
      {"a backslash before another character is the name's",
       "a.obj: inc\\x.h a\\\\b.h \\\\\\server\\x.h\n",
       {"inc\\x.h", "a\\\\b.h", "\\\\\\server\\x.h"},
       0},
      {"backslashes before a blank are halved", "a.obj: dir\\\\ x\\\\\\ y.h\n",
       {"dir\\", "x\\ y.h"}, 0},
      {"backslashes before the line end are halved", "a.obj: dir\\\\\nb.obj: x\\\\\\\\\n",
       {"dir\\", "x\\\\"}, 0},
      {"a name of an escaped blank alone", "a.obj: \\  b.h\n", {" ", "b.h"}, 0},
      {"escaped hash", "a.obj: a\\#1.h b#2.h c\\\\#3.h\n", {"a#1.h", "b#2.h", "c\\#3.h"}, 0},
      {"dollars", "a.obj: $$x.h a$b.h $$$$y $\n", {"$x.h", "a$b.h", "$$y", "$"}, 0},
      {"blank lines", "\n  \n\t\na.obj: a.c\n\n", {"a.c"}, 0},
      {"continued lines",
       "a.o: a.c \\\n  inc/a.h \\\r\n  inc/b.h\\\n\tc.h\nb.o: b.c\n",
       {"a.c", "inc/a.h", "inc/b.h", "c.h", "b.c"},
       0},
      {"a continuation ends a name", "a.o: x.h\\\ny.h\n", {"x.h", "y.h"}, 0},
      {"continued before the colon", "a.o \\\n b.o \\\n : a.c\n", {"a.c"}, 0},
      {"a continuation at the very end", "a.o: a.c \\", {"a.c"}, 0},
      {"continued blank lines", "\\\n\\\na.o: a.c\n", {"a.c"}, 0},
      {"the phony targets of -MP", "a.o: a.c a.h\n\na.h:\n\nsub\\ dir/b.h:\n", {"a.c", "a.h"}, 0},
      {"no colon", "a.obj a.c\nb.obj: b.c\n", {"b.c"}, 1},
      {"no output", ": a.c\nb.obj: b.c\n", {"b.c"}, 1},
      {"blanks, then no output", "   : a.c\n", {}, 1},
      {"escaped colon is no colon", "a.obj\\: a.c\n", {}, 1},
      {"a second colon", "a.obj: C:\\x.h\nb.obj: b.c\n", {"b.c"}, 1},
      {"a continued line with a second colon", "a.obj: a.c \\\nb.obj: b.c\nc: c.h\n", {"c.h"},
       1},
      {"a malformed line adds nothing of it", "a.obj: a.c : x.h\n", {}, 1},
      {"all malformed", "x\ny\n:\n", {}, 3},
      {"nothing", "", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, because names and the skipped count add up over the reports one
    // object takes in.
    reportfiles r;
    r.parse(c.text);
    EXPECT_EQ(r.files(), c.want);
    EXPECT_EQ(r.skipped(), c.skipped);
    // No row here has a line of a special kind, so even a name that is also an output, such as
    // a.obj in "a.obj: a.obj a.c", must come out as read.
    for (const reportedfile& f : r.entries()) EXPECT_EQ(f.kind, reportkind::read) << f.name;
  }
}

// When a name turns up under several kinds, output wins over read and read wins over absent,
// whatever the order of the lines. The name keeps its first place: in "b.obj: b.c g.h" followed by
// ".OUTPUT: g.h", g.h stays second and only its kind changes.
TEST(ReportFiles, GivesEachNameItsKind) {
  using k = reportkind;
  const auto R = k::read, A = k::absent, O = k::output;
  const struct {
    const char* what;
    std::string text;
    std::vector<reportedfile> want;
    // An unknown kind such as .TOOLS is passed over without being counted; a known kind counts as
    // malformed when it shares its line with another output or a second colon follows.
    std::size_t skipped;
  } cases[] = {
      {"the places looked at before a header was found",
       "a.obj: a.c inc/a.h\n.ABSENT: a.h\n",
       {{"a.c", R}, {"inc/a.h", R}, {"a.h", A}},
       0},
      {"outputs", ".OUTPUT: a.obj a.lst\na.obj: a.c\n", {{"a.obj", O}, {"a.lst", O}, {"a.c", R}}, 0},
      {"kind lines are continued and escaped as any other",
       ".ABSENT: my\\ dir/a.h \\\n  $$x.h\n",
       {{"my dir/a.h", A}, {"$x.h", A}},
       0},
      {"an empty kind line", ".ABSENT:\n.OUTPUT:\n", {}, 0},
      {"read over absent: found later", ".ABSENT: g.h\nb.obj: g.h\n.ABSENT: g.h\n", {{"g.h", R}}, 0},
      {"output over read, in its first place", "b.obj: b.c g.h\n.OUTPUT: g.h\n",
       {{"b.c", R}, {"g.h", O}}, 0},
      {"output over absent: made after it was not found", ".ABSENT: g.h\n.OUTPUT: g.h\n",
       {{"g.h", O}}, 0},
      {"an escaped kind is an ordinary output", "\\.ABSENT: a.h\n", {{"a.h", R}}, 0},
      {"a kind in lower case is an ordinary output", ".absent: a.h\n", {{"a.h", R}}, 0},
      {"a kind to come is skipped unread", ".TOOLS: /bin/c392\na.obj: a.c\n", {{"a.c", R}},
       0},
      {"programs and variables are no files", ".PROGRAM: /bin/c392\n.ENV: CC392OPT\na.obj: a.c\n",
       {{"a.c", R}}, 0},
      {"a kind beside other outputs is malformed", ".ABSENT a.obj: a.h\n", {}, 1},
      {"a kind with a second colon is malformed", ".ABSENT: a.h: b.h\n", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reportfiles r;
    r.parse(c.text);
    // Compares entries() because files() leaves out absent and output names, as the checks after
    // the loop show.
    EXPECT_EQ(r.entries(), c.want);
    EXPECT_EQ(r.skipped(), c.skipped);
  }
  reportfiles r;
  r.parse("a.obj: a.c\n.ABSENT: x.h y.h\n.OUTPUT: a.lst\n");
  EXPECT_EQ(r.names(k::absent), (files{"x.h", "y.h"}));
  EXPECT_EQ(r.names(k::output), (files{"a.lst"}));
  EXPECT_EQ(r.files(), (files{"a.c"}));
}

TEST(ReportFiles, ReadsBackEveryNameAsCc392WritesIt) {
  // Names of the characters the two sides treat apart, in random order,
  // written as cc392 writes them: on one line, and wrapped.
  const std::string alphabet = "a \t\\:#$.";
  // The fixed seed, with plain remainders instead of a library distribution, gives the same names
  // on each run, so a failure can be repeated.
  std::mt19937 random(392);
  auto name = [&] {
    std::string n;
    // The length is 1 to 8, never 0: an empty name would leave nothing between the blanks to read
    // back.
    const std::size_t length = 1 + random() % 8;
    for (std::size_t i = 0; i < length; ++i) n += alphabet[random() % alphabet.size()];
    return n;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string one = name(), two = name();
    // Equal names would be kept once, and the check for two names would fail.
    if (one == two) continue;
    // The last separator has no blank before its backslash, so a name that itself ends in
    // backslashes runs straight into the continuation and must still be split at the right place.
    for (const char* between : {" ", " \\\n ", "\\\r\n"}) {
      const std::string line = "a.obj: " + reportname(one) + between + reportname(two) + "\n";
      reportfiles r;
      r.parse(line);
      // ASSERT ends the test at the first bad line, instead of printing up to 60000 of them.
      ASSERT_EQ(r.files(), (files{one, two})) << line;
      ASSERT_EQ(r.skipped(), 0u) << line;
    }
  }
}

// Programs and variables have lists of their own, unescaped and without duplicates like the files:
// the second c392 and the second CC392OPT add nothing.
TEST(ReportFiles, KeepsTheProgramsAndVariablesApart) {
  reportfiles r;
  r.parse(".PROGRAM: c392 /opt/bin/a\\ 392\nx.obj: x.c\n.ENV: CC392OPT CC392BIN\n"
          ".PROGRAM: l392 c392\n.ENV: CC392OPT\n");
  EXPECT_EQ(r.programs(), (files{"c392", "/opt/bin/a 392", "l392"}));
  EXPECT_EQ(r.variables(), (files{"CC392OPT", "CC392BIN"}));
  EXPECT_EQ(r.files(), (files{"x.c"}));
}

TEST(ReportFiles, GathersTheReportsOfSeveralCommands) {
  // An array, not a pointer to a literal, since mkdtemp writes the final name over the X's.
  char tmpl[] = "/tmp/keepstate_report.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(dir + "/one") << "a.obj: a.c a.h\n";
  std::ofstream(dir + "/two") << "a.obj: a.h b.h\nbroken\n";
  reportfiles r;
  using got = host::regularread;
  int err = 0;
  EXPECT_EQ(r.read(dir + "/one", err), got::done);
  // A missing report leaves what was gathered before it in place, and later reads still add to it.
  EXPECT_EQ(r.read(dir + "/missing", err), got::missing);  // a command that reported nothing
  EXPECT_EQ(r.read(dir + "/two", err), got::done);
  EXPECT_EQ(r.read(dir, err), got::other);  // a directory is not read
  EXPECT_EQ(r.files(), (files{"a.c", "a.h", "b.h"}));
  // The one skipped line is "broken", which has no colon.
  EXPECT_EQ(r.skipped(), 1u);
  // The checks on the reads are EXPECT, so a failed one still lets the test get here and remove
  // the directory.
  const std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
