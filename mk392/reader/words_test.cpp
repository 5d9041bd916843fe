#include "words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader_testing.h"
#include "records.h"

namespace {

TEST(words, WhiteSpaceIsExactlySixCharacters) {
  for (int c = 0; c < 256; ++c) {
    bool expected = c == ' ' || c == '\t' || c == '\n' || c == '\v' ||
                    c == '\f' || c == '\r';
    EXPECT_EQ(iswhite(c), expected) << c;
  }
}


std::vector<std::string> words(const std::string& text) {
  return splitwords(text);
}

TEST(words, NextwordKeepsQuotedStretchesInOneWord) {
  struct row {
    const char* text;
    std::vector<std::string> words;
  };
  const row rows[] = {
      {"a 'b c' d", {"a", "'b c'", "d"}},
      {"ab'c d'e", {"ab'c d'e"}},
      {"x 'it\\'s' y", {"x", "'it\\'s'", "y"}},
      {"a \"b c\" d", {"a", "\"b c\"", "d"}},
      {"\"a 'b\" c'", {"\"a 'b\"", "c'"}},
      {"a 'b c", {"a", "'b c"}},
      {"  \t ", {}},
      {"", {}},
      {"\ta\r\nb\v\fc  ", {"a", "b", "c"}},
      // The backslash before the quote hides it: the stretch runs on.
      {"'a\\\\' b", {"'a\\\\' b"}},
      {"\x80\xff z", {"\x80\xff", "z"}},
      // Outside quotes a backslash makes the quote after it ordinary, as
      // the removal of quotes reads it: it opens no stretch.
      {"cc392 -c -DQ=\\\"q\\\" -o a.obj a.c", {"cc392", "-c", "-DQ=\\\"q\\\"", "-o", "a.obj", "a.c"}},
      {"it\\'s a b", {"it\\'s", "a", "b"}},
      // A doubled backslash is one ordinary backslash: the quote after it
      // opens a stretch, and one more backslash hides that quote again.
      {"a\\\\\"b c\" d", {"a\\\\\"b c\"", "d"}},
      {"a\\\\\\\"b c\" d", {"a\\\\\\\"b", "c\" d"}},
      // A backslash before anything else, or at the end, is ordinary.
      {"a\\b c\\", {"a\\b", "c\\"}},
  };
  for (const row& r : rows) EXPECT_EQ(words(r.text), r.words) << r.text;
}

/// The words a splitter gives, one call after another, as strings.
std::vector<std::string> nextwords(const std::string& text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  std::vector<std::string> out;
  wordsplitter split(buf.data());
  for (char* w = split.next(); w != nullptr; w = split.next()) out.emplace_back(w);
  return out;
}

TEST(words, SplitwordsAgreesWithNextwordOnLongTexts) {
  // Every kind of word and separator, many times over: the splitting that
  // copies the words out finds what the one in place finds.
  const char* pieces[] = {"a", "'b c'", "d'e\\'f g'h", "\"i 'j\" k", "\t", "  ", "\r\n",
                          "\v\f", "x\\y", "\x80\xff", "w'", "q\"", ""};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += pieces[i % 13];
    text += i % 7 == 0 ? "\t" : " ";
  }
  const std::vector<std::string> got = words(text);
  EXPECT_EQ(got, nextwords(text));
  EXPECT_GT(got.size(), 5000u);
  // An unclosed quote at the end runs to the end of the text.
  EXPECT_EQ(words(text + " 'open end"), nextwords(text + " 'open end"));
  EXPECT_EQ(words(text + " 'open end").back(), "'open end");
  // A NUL ends the text for both.
  const std::string withnul = std::string("a b\0c d", 7);
  EXPECT_EQ(words(withnul), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(nextwords(withnul), words(withnul));
}

TEST(words, NextwordReportsTheSeparatorSoTheTextCanBeRejoined) {
  char text[] = "ab\tcd ef";
  char sep = 'x';
  wordsplitter split(text);
  char* w = split.next(&sep);
  ASSERT_STREQ(w, "ab");
  EXPECT_EQ(sep, '\t');
  w[std::strlen(w)] = sep;
  EXPECT_STREQ(text, "ab\tcd ef");
  w = split.next(&sep);
  ASSERT_STREQ(w, "cd");
  EXPECT_EQ(sep, ' ');
  w = split.next(&sep);
  ASSERT_STREQ(w, "ef");
  EXPECT_EQ(sep, '\0');
  EXPECT_EQ(split.next(&sep), nullptr);
  EXPECT_EQ(sep, '\0');
  /// Two texts split at once each keep their place.
  char one[] = "a b", two[] = "c d";
  wordsplitter first(one), second(two);
  EXPECT_STREQ(first.next(), "a");
  EXPECT_STREQ(second.next(), "c");
  EXPECT_STREQ(first.next(), "b");
  EXPECT_STREQ(second.next(), "d");
}

TEST(words, SkipquoteFindsTheClosingQuote) {
  const char* s = "'a\\'b' x";
  EXPECT_EQ(skipquote(s), s + 5);
  const char* open = "\"abc";
  EXPECT_EQ(skipquote(open), open + 4);  // the terminating NUL
  const char* other = "'a\\\\'";
  EXPECT_EQ(skipquote(other), other + 5);  // no escape of the backslash
  const char* plain = "xy";
  EXPECT_EQ(skipquote(plain), plain + 1);
  const char* mixed = "'a\"b'";
  EXPECT_EQ(skipquote(mixed), mixed + 4);
}

TEST(words, WordvecHoldsEveryWord) {
  for (int count : {0, 1, 20, 21, 40, 41, 1000}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "w" + std::to_string(i) + " ";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    std::vector<char*> v = wordvec(buf.data());
    ASSERT_EQ(static_cast<int>(v.size()), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(std::string(v[i]), "w" + std::to_string(i));
    }
  }
}

}  // namespace
