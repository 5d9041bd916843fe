/*
 * Checks the built-in functions mostly through expand, so that reading the reference, replacing
 * inner macros and running the function are tested as one path. Results are compared as text.
 * Calls that must fail go through runcaptured, which hands back the exit status and the error
 * output, so the test itself goes on. The fake disk is a member of the fixture, and gtest builds a
 * new fixture for each test, so a file created in one test is absent from the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "disk.h"
#include "disk_fake.h"
#include "records.h"
#include "macros.h"
#include "reader_testing.h"
#include "functions.h"

namespace {

class functest : public langtest {
 protected:
  fakedisk fake;
  void SetUp() override {
    langtest::SetUp();
    // exist asks the run for its disk, so the fake has to be in place before a test expands
    // anything.
    fresh->run.setdisk(&fake);
    fake.create("makefile", 100);
    fake.create("dir", 100);
  }
};

struct callrow {
  const char* text;  // as written in a makefile
  std::string result;
};

TEST_F(functest, Results) {
  setmacro(run(), "SRC", "a.c b.obj c.c", 0);
  // Some rows pin down edges. In dir.c/x the last dot starts ".c/x", which is not ".c". An octal
  // escape takes at most three digits: \1010 is \101, code 65 or 'A', and then a plain 0. An
  // escaped quote does not close the separator, so "x\" a b is one word and nothing is left to
  // join.
  const callrow rows[] = {
      {"$(match .c a.c b.obj c.c)", "a.c c.c"},
      {"$(match .c a.c.bak)", ""},
      {"$(match .c dir.c/x)", ""},
      {"$(match .C a.c)", ""},
      {"$(match .c)", ""},
      {"$(match .c $(SRC) d.c)", "a.c c.c d.c"},
      {"${match .obj $(SRC)}", "b.obj"},
      {"$(match .c 'a b.c' x.c)", "x.c"},
      {"$(separate , a b c)", "a,b,c"},
      {"$(separate + a)", "a"},
      {"$(separate ,)", ""},
      {"$(separate \" + \" a b)", "a + b"},
      {"$(separate \"\\n\" a b)", "a\nb"},
      {"$(separate \"\\t\" a b)", "a\tb"},
      {"$(separate \"\\101\" a b)", "aAb"},
      {"$(separate \"\\1010\" a b)", "aA0b"},
      {"$(separate \"\\q\\\"\" a b)", "aq\"b"},
      {"$(separate \"x\"\\ a b)", "ax\\b"},
      {"$(separate \"a\"b\"\" x y)", "xaby"},
      {"$(separate \"x\\\" a b)", ""},
      {"$(separate \\n a b)", "a\\nb"},
      {"$(separate \"\\0\" a b)", "ab"},
      {"$(protect abc)", "abc"},
      {"$(protect a b)", "\"a b\""},
      {"$(protect   a  b  )", "\"a  b  \""},
      {"$(protect say \"hi\")", "\"say \\\"hi\\\"\""},
      {"$(protect c:\\dir)", "\"c:\\\\dir\""},
      {"$(protect it's)", "\"it's\""},
      {"$(protect a\tb)", "a\tb"},
      {"$(protect )", ""},
      {"$(exist makefile yes it is there)", "yes it is there"},
      {"$(exist makefile   spaced  out  )", "spaced  out  "},
      {"$(exist dir d)", "d"},
      {"$(exist nosuchfile)", ""},
      {"$(exist nosuchfile x)", ""},
      {"$( )", ""},
      {"$(match)", ""},
  };
  for (const callrow& r : rows) EXPECT_EQ(expand(run(), r.text), r.result) << r.text;
}

TEST_F(functest, ExistAsksTheDiskEachTimeTheCallIsExpanded) {
  // The definition keeps the call as text; the result changes from empty to found only because
  // each expansion runs it again.
  definemacro(run(), "E = $(exist later.c found)", 0);
  EXPECT_EQ(valueof("E"), "$(exist later.c found)");
  EXPECT_EQ(expand(run(), "$(E)"), "");
  fake.create("later.c", 200);
  EXPECT_EQ(expand(run(), "$(E)"), "found");
}

TEST_F(functest, Failures) {
  const struct {
    const char* text;
    const char* message;
  } rows[] = {
      {"$(match c a.c)", "match: first argument (suffix) is missing"},
      {"$(match  )", "match: first argument (suffix) is missing"},
      {"$(separate )", "separate: first argument (separator) is missing"},
      {"$(exist )", "exist: first argument (file name) is missing"},
      {"$(exist makefile)", "exist: second argument is missing"},
      {"$(exist makefile   )", "exist: second argument is missing"},
      {"$(copy a b)", "Unknown function: copy"},
      {"$(Match .c a.c)", "Unknown function: Match"},
  };
  for (const auto& r : rows) {
    // The second argument of exist is missed only once the file is found, so these rows name
    // makefile, while $(exist nosuchfile) gives empty text.
    outcome o = runcaptured(run(), [&] { expand(run(), r.text); });
    EXPECT_TRUE(o.exited) << r.text;
    EXPECT_EQ(o.status, 1) << r.text;
    EXPECT_EQ(o.err, std::string("mk392: ") + r.message + "\n") << r.text;
  }
}

TEST_F(functest, SeparatorLengthLimitCountsTheTextAsWritten) {
  // 81 characters is the longest separator accepted; 82 is refused.
  std::string sep81(81, '-');
  EXPECT_EQ(expand(run(), "$(separate " + sep81 + " a b)"), "a" + sep81 + "b");
  // Quotes and backslashes count: this one decodes to 40 characters.
  std::string quoted82 = "\"" + std::string(40, '\\') + std::string(40, 'x') + "\"";
  ASSERT_EQ(quoted82.size(), 82u);
  // The reference text would pass the 96-character limit only through a
  // macro, so the call goes through one.
  setmacro(run(), "Q", quoted82, 0);
  outcome o = runcaptured(run(), [&] { expand(run(), "$(separate $(Q) a b)"); });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: separate: first argument too long\n");
}

TEST_F(functest, CallTextMayComeFromMacros) {
  setmacro(run(), "F", "match", 0);
  setmacro(run(), "ARGS", ".o x.o y.c", 0);
  // The inner references are replaced first, giving "match .o x.o y.c", and only then is the
  // function name looked up.
  EXPECT_EQ(expand(run(), "$($(F) $(ARGS))"), "x.o");
  EXPECT_EQ(callfunction(run(), "separate - p q"), "p-q");
  EXPECT_EQ(callfunction(run(), "   "), "");
}

}  // namespace
