#include "dostext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

/// Every character that textgetc gives for a stream holding `raw`.
std::string readall(const std::string& raw) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return "";
  std::fwrite(raw.data(), 1, raw.size(), f);
  std::rewind(f);
  std::string text;
  for (int c; (c = textgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

struct textcase {
  std::string raw;
  std::string text;
};

TEST(DostextTest, CrBeforeTheLineEndBelongsToTheLineEnd) {
  const textcase cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb\n", "a\nb\n"},          // a file written here reads the same
      {"a\rb\n", "a\rb\n"},          // a CR inside a line stays
      {"a\r\r\n", "a\r\n"},          // only the CR right before the newline goes
      {"\r\n\r\n", "\n\n"},          // empty lines
      {"a\r", "a\r"},                // a CR at the very end is no line end
      {"\r\rx", "\r\rx"},            // CRs in a row, none before a newline
      {"\n\r", "\n\r"},              // LF CR is no line end either
      {"", ""},
  };
  for (const textcase& c : cases) EXPECT_EQ(readall(c.raw), c.text) << testing::PrintToString(c.raw);
}

}  // namespace
