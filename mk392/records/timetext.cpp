#include "timetext.h"

#include <cinttypes>
#include <cstdio>

std::string timetext(host::filetime_t t) {
  if (t == host::NOTIME) return "0x80000000";
  /// The magnitude and a sign: a fraction reads the same way either side
  /// of 1970.
  const bool before = t < 0;
  const std::uint64_t m = before ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
  const auto second = static_cast<std::uint64_t>(host::onesecond);
  char text[40];
  std::snprintf(text, sizeof text, "%s0x%08" PRIx64 ".%09" PRIu64, before ? "-" : "", m / second,
                m % second);
  return text;
}
