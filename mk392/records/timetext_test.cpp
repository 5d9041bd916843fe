/*
 * Pins the exact text of file times at the ends of their range, on both sides of zero and across
 * the step from one second to the next.
 */
#include "timetext.h"

#include <gtest/gtest.h>

namespace {

constexpr host::filetime_t s = host::onesecond;

TEST(TimetextTest, SecondsInHexThenTheNanoseconds) {
  // The time -3 * s - 1 has the magnitude 3000000001, which splits into 3 seconds and 1 nanosecond
  // behind the minus sign; -s / 2 keeps its sign although its seconds are zero.
  const struct {
    host::filetime_t t;
    const char* text;
  } cases[] = {
      {host::NOTIME, "0x80000000"},
      {0, "0x00000000.000000000"},
      {1, "0x00000000.000000001"},
      {946684800 * s, "0x386d4380.000000000"},
      {946684800 * s + 250000000, "0x386d4380.250000000"},
      {946684800 * s + 999999999, "0x386d4380.999999999"},
      /// Past 2038 and past 2106: no wrap, more digits where needed.
      {0x80000000LL * s + 5, "0x80000000.000000005"},
      {4102444800LL * s + 500000000, "0xf4865700.500000000"},
      {5000000000LL * s, "0x12a05f200.000000000"},
      {host::LASTTIME, "0x225c17d04.854775806"},
      /// Before 1970: the magnitude after a minus sign.
      {-s / 2, "-0x00000000.500000000"},
      {-3 * s - 1, "-0x00000003.000000001"},
      {host::NOTIME + 1, "-0x225c17d04.854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(timetext(c.t), c.text) << c.t;
}

TEST(TimetextTest, TimesWithinOneSecondReadDifferently) {
  const host::filetime_t t = 1799000999 * s;
  EXPECT_NE(timetext(t + 100000000), timetext(t + 400000000));
  // One nanosecond apart, but the seconds part steps up by one.
  EXPECT_NE(timetext(t + 999999999), timetext(t + 1 * s));
}

}  // namespace
