/*
 * Checks the fixed-width header through both routes: headertext with the record defined here, and
 * makeheader with records that strain each field.
 */
#include "id.h"

#include <gtest/gtest.h>

/// The record of this test program.
const idrecord ident = {"70392 program builder", "mk392", "1.0", "3b"};

namespace {

TEST(HeaderTest, TextIsThirtyEightCharactersAndNewline) {
  const std::string& h = headertext();
  // 21 title characters and " v1.0 r3" make 29, so nine blanks follow; only the revision's first
  // character is shown.
  EXPECT_EQ(h, "70392 program builder v1.0 r3         \n");
  EXPECT_EQ(h.size(), 39u);
}

// An empty revision still fills its column with a blank, and a version over 33 characters pushes
// the title out entirely.
TEST(HeaderTest, TitleCutToLeaveRoomForTheVersion) {
  struct {
    idrecord record;
    const char* header;
  } cases[] = {
      {{"70392 program builder for test runs", "p", "1.0", "2.1"},
       "70392 program builder for test v1.0 r2\n"},
      {{"70392 steering program with a long name", "p", "12.345", "7"},
       "70392 steering program with v12.345 r7\n"},
      {{"short", "p", "1.0", ""}, "short v1.0 r                          \n"},
      {{"title", "p", "a version text longer than the whole line", "1"},
       " va version text longer than the whole\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(makeheader(c.record), c.header) << c.record.title;
    EXPECT_EQ(makeheader(c.record).size(), 39u);
  }
}

}  // namespace
