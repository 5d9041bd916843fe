// The files a command reports reading.
#include "keepstate_report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using files = std::vector<std::string>;

// Each case goes through a fresh reportfiles, so its names and its count of skipped lines come
// from that text alone. A line is taken whole or not at all: "a.obj: a.c : x.h" is given up for
// its second colon, and the a.c before it is not kept.
TEST(ReportFiles, ReadsTheFilesOfEachWellFormedLine) {
  const struct {
    const char* what;
    std::string text;
    files want;
    // Counts malformed lines only: a blank line is passed over without counting, so the case of
    // blank lines wants 0, while "x", "y" and ":" together want 3.
    std::size_t skipped;
  } cases[] = {
      {"one line", "a.obj: a.c a.h\n", {"a.c", "a.h"}, 0},
      {"no line end", "a.obj: a.c", {"a.c"}, 0},
      {"no files", "a.obj:\n", {}, 0},
      {"blanks and tabs", "  a.obj :\ta.c  \t a.h  \n", {"a.c", "a.h"}, 0},
      {"colon unspaced", "a.obj:a.c\n", {"a.c"}, 0},
      {"CR LF", "a.obj: a.c a.h\r\nb.obj: b.c\r\n", {"a.c", "a.h", "b.c"}, 0},
      {"duplicates kept once, first place",
       "a.obj: a.c x.h a.h x.h\nb.obj: b.c a.h x.h\n",
       {"a.c", "x.h", "a.h", "b.c"},
       0},
      {"an output that is also read", "a.obj: a.obj a.c\n", {"a.obj", "a.c"}, 0},
      {"several outputs", "a.obj a.lst: a.c\n", {"a.c"}, 0},
      {"escaped blank", "a.obj: my\\ file.h\n", {"my file.h"}, 0},
      {"escaped tab", "a.obj: my\\\tfile.h\n", {"my\tfile.h"}, 0},
      {"escaped colon and backslashes", "a.obj: C\\:\\\\inc\\\\x.h\n", {"C:\\inc\\x.h"}, 0},
      {"escaped output", "c\\:\\\\obj\\\\a.obj: a.c\n", {"a.c"}, 0},
      {"backslash before another character stands for itself", "a.obj: inc\\x.h\n", {"inc\\x.h"},
       0},
      {"escaped backslash at the end", "a.obj: dir\\\\\n", {"dir\\"}, 0},
      {"a name of an escaped blank alone", "a.obj: \\  b.h\n", {" ", "b.h"}, 0},
      {"blank lines", "\n  \n\t\na.obj: a.c\n\n", {"a.c"}, 0},
      {"no colon", "a.obj a.c\nb.obj: b.c\n", {"b.c"}, 1},
      {"no output", ": a.c\nb.obj: b.c\n", {"b.c"}, 1},
      {"blanks, then no output", "   : a.c\n", {}, 1},
      {"escaped colon is no colon", "a.obj\\: a.c\n", {}, 1},
      {"a second colon", "a.obj: C:\\x.h\nb.obj: b.c\n", {"b.c"}, 1},
      {"a backslash at the end", "a.obj: a.c \\\nb.obj: b.c\n", {"b.c"}, 1},
      {"a malformed line adds nothing of it", "a.obj: a.c : x.h\n", {}, 1},
      {"all malformed", "x\ny\n:\n", {}, 3},
      {"nothing", "", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reportfiles r;
    r.parse(c.text);
    EXPECT_EQ(r.files(), c.want);
    EXPECT_EQ(r.skipped(), c.skipped);
  }
}

// Names and skipped lines add up over the calls of read: a.h stands in both reports and is kept
// once, at its first place. The line without a colon adds 1 to the skipped count, yet read still
// returns true for that file.
TEST(ReportFiles, GathersTheReportsOfSeveralCommands) {
  char tmpl[] = "/tmp/keepstate_report.XXXXXX";
  // mkdtemp writes the name it made over the X's, so the template must be a writable array.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // The unnamed stream is destroyed at the end of the statement, which closes the file before read
  // opens it.
  std::ofstream(dir + "/one") << "a.obj: a.c a.h\n";
  std::ofstream(dir + "/two") << "a.obj: a.h b.h\nbroken\n";
  reportfiles r;
  EXPECT_TRUE(r.read(dir + "/one"));
  EXPECT_TRUE(r.read(dir + "/missing"));  // a command that reported nothing
  EXPECT_TRUE(r.read(dir + "/two"));
  EXPECT_FALSE(r.read(dir));  // a directory cannot be read
  EXPECT_EQ(r.files(), (files{"a.c", "a.h", "b.h"}));
  EXPECT_EQ(r.skipped(), 1u);
  const std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
