/*
 * Reads short texts through getlogline and compares, for each line returned, both the joined text
 * and run.curline, so that a wrong count shows up as well as a wrong join. A table of texts covers
 * line ends, continuations and NUL bytes; a separate test sets interrupted by hand and expects the
 * run to end with status 1.
 */
#include "linereader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader_testing.h"
#include "records.h"

namespace {

using linereadertest = langtest;

struct lineread {
  std::string line;
  int curline;  // after the call
};

// getlogline only adds to run.curline, so the count starts from zero here. The call that finds the
// end of the file counts too: after "a\nb\n" the lines carry 1 and 2 while run.curline stands at
// 3, which is why the count is stored with each line.
std::vector<lineread> readall(readrun& run, const std::string& text) {
  std::vector<lineread> out;
  std::FILE* f = textstream(text);
  run.curline = 0;
  std::string line;
  while (getlogline(run, f, line)) out.push_back({line, run.curline});
  std::fclose(f);
  return out;
}

TEST_F(linereadertest, GetloglineJoinsContinuationsAndCountsPhysicalLines) {
  struct row {
    const char* name;
    std::string text;
    std::vector<lineread> lines;
  };
  const std::string longline(5000, 'x');
  // A continuation with nothing after it still counts the line it looked for: "a\" alone gives "a"
  // with count 2.
  const row rows[] = {
      {"plain lines", "a\nb\n", {{"a", 1}, {"b", 2}}},
      {"last line without newline", "a\nlast", {{"a", 1}, {"last", 2}}},
      {"empty file", "", {}},
      {"blank lines stay", "\n\n", {{"", 1}, {"", 2}}},
      {"continuation keeps the blanks around it", "a \\\n   b\n",
       {{"a    b", 2}}},
      {"blanks after the backslash", "a\\  \t\nb\n", {{"ab", 2}}},
      {"two backslashes do not continue", "a\\\\\nb\n",
       {{"a\\\\", 1}, {"b", 2}}},
      {"a lone backslash does not continue", "\\\nb\n", {{"\\", 1}, {"b", 2}}},
      {"continuation at the end of the file", "a \\\n", {{"a ", 2}}},
      {"continuation at the end without newline", "a\\", {{"a", 2}}},
      {"three physical lines", "a\\\nb\\\nc\nd\n", {{"abc", 3}, {"d", 4}}},
      {"trailing blanks stay", "a  \n", {{"a  ", 1}}},
      {"CR LF ends a line", "a\r\nb \r\n", {{"a", 1}, {"b ", 2}}},
      {"a CR elsewhere stays", "a\rb\r\r\n\r", {{"a\rb\r", 1}, {"\r", 2}}},
      {"continuation before CR LF", "a \\\r\n  b\r\n", {{"a   b", 2}}},
      {"two backslashes before CR LF do not continue", "a\\\\\r\nb\r\n",
       {{"a\\\\", 1}, {"b", 2}}},
      {"a lone CR after the backslash is blank and still continues", "a\\\r \nb\n",
       {{"ab", 2}}},
      {"long lines are whole", longline + "\n" + longline + "\\\nz\n",
       {{longline, 1}, {longline + "z", 3}}},
      {"a NUL ends the text of its physical line",
       std::string("ab\0cd\nx\n", 8), {{"ab", 1}, {"x", 2}}},
  };
  for (const row& r : rows) {
    std::vector<lineread> got = readall(run(), r.text);
    ASSERT_EQ(got.size(), r.lines.size()) << r.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].line, r.lines[i].line) << r.name << " #" << i;
      EXPECT_EQ(got[i].curline, r.lines[i].curline) << r.name << " #" << i;
    }
  }
}

TEST_F(linereadertest, GetloglineEndsTheRunOnACaughtInterrupt) {
  std::FILE* f = textstream("a\nb\n");
  run().curline = 0;
  std::string line;
  ASSERT_TRUE(getlogline(run(), f, line));
  // getlogline looks at the flag only after it has read a physical line, so the stream must still
  // hold "b"; at its end the call would return false instead.
  interrupted = 1;
  outcome o = runcaptured(run(), [&] { getlogline(run(), f, line); });
  interrupted = 0;
  std::fclose(f);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("Interrupt"), std::string::npos);
}

}  // namespace
