// The texts of the timeline.
#include <gtest/gtest.h>

#include "trace.h"

namespace {

TEST(trace, JsonStringsStayValidWhateverTheBytes) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"cc392 -c a.c", "\"cc392 -c a.c\""},
      {"echo \"a\\b\"", "\"echo \\\"a\\\\b\\\"\""},
      {"a\tb\n\x7f", "\"a\\u0009b\\u000a\\u007f\""},
      {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xa7", "\"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xa7\""},
      /// Latin-1, a cut sequence, an overlong one and a surrogate.
      {"gr\xfc\xdf", "\"gr\\u00fc\\u00df\""},
      {"x\xe2\x82", "\"x\\u00e2\\u0082\""},
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonstring(c.text), c.json) << c.text;
}

TEST(trace, TheSummaryLine) {
  EXPECT_EQ(tracesummary(2800000, 3100000), "critical path 2.8 s of 3.1 s wall");
  EXPECT_EQ(tracesummary(0, 49999), "critical path 0.0 s of 0.0 s wall");
}

/// Each target's commands span from the first start to the last end.
TEST(trace, WhatATargetsCommandsTook) {
  tracer t;
  t.command("a", "one", 0, 10, 20);
  t.command("a", "two", 0, 25, 40);
  t.command("b", "x", 1, 5, 8);
  EXPECT_EQ(t.spent("a"), 30);
  EXPECT_EQ(t.spent("b"), 3);
  EXPECT_EQ(t.spent("c"), -1);
}

}  // namespace
