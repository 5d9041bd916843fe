/*
 * Checks reportname against a table of names and their exact escaped forms.
 */
#include "reportname.h"

#include <gtest/gtest.h>

namespace {

TEST(reportnametest, blanks_backslashes_colons_and_dollars) {
  struct {
    const char* name;
    // One backslash before a blank becomes three: the run doubles, then the blank gets its own.
    const char* escaped;
  } cases[] = {
      {"main.c", "main.c"},
      {"my file.c", "my\\ file.c"},
      {"tab\there", "tab\\\there"},
      {"c:\\dos\\x.h", "c\\:\\dos\\x.h"},
      {"a\\\\b.h", "a\\\\b.h"},
      {"dir\\", "dir\\\\"},
      {"x\\ y.h", "x\\\\\\ y.h"},
      {"a\\#1.h", "a\\\\#1.h"},
      {"b#2.h", "b#2.h"},
      {"$x$$.h", "$$x$$$$.h"},
      {"", ""},
  };
  // EXPECT_EQ lets later rows run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(reportname(c.name), c.escaped) << c.name;
}

}  // namespace
