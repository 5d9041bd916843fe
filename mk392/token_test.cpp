/*
 * Runs the messages, the line reader and the word splitting on small inputs and compares exact
 * text, counts and positions. Cases that touch messages or line counting use the fixture, because
 * that code works on the shared mk state and the global interrupt flag; pure splitting cases do
 * without it. Actions that may end the run go through runcaptured, whose outcome holds the exit
 * status and the text written. The in-place splitter and the copying one are also checked against
 * each other, since they share the rule for where a word ends.
 */
#include "token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grammar_testing.h"

namespace {

using tokentest = langtest;

// ---- Messages -------------------------------------------------------------

TEST_F(tokentest, ErrorNamesTheMakefileLineOnlyWhileOneIsRead) {
  // No position is printed only because curline is -1 here; code 0 writes and returns, so the run
  // goes on.
  outcome o = runcaptured([] { error(0, "something"); });
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.err, "mk392: something\n");

  mk->curfile = "rules.mk";
  mk->curline = 7;
  o = runcaptured([] { error(1, "bad"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: rules.mk, line 7: bad\n");
}

TEST_F(tokentest, ErrorCodeIsTheExitStatus) {
  outcome o = runcaptured([] { error(-1, "Unexpected end of line seen"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, -1);  // the process ends with 255
  o = runcaptured([] { fatalerror(1, "no room"); });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: no room\n");
}

TEST_F(tokentest, WarningHasNoProgramName) {
  // warning adds its own suffix and bypasses messagetext, so neither the program name nor a
  // reading position can appear.
  outcome o = runcaptured([] { warning("cannot find mk392.mk"); });
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.err, "cannot find mk392.mk (warning)\n");
}

TEST(token, WhiteSpaceIsExactlySixCharacters) {
  // getlogline uses iswhite to find the last non-blank character, while the word splitter has a
  // table of its own: a change to the set has to be made in both.
  for (int c = 0; c < 256; ++c) {
    bool expected = c == ' ' || c == '\t' || c == '\n' || c == '\v' ||
                    c == '\f' || c == '\r';
    EXPECT_EQ(iswhite(c), expected) << c;
  }
}

// ---- Line reader ----------------------------------------------------------

struct lineread {
  std::string line;
  // For a joined line this is the number of its last physical line.
  int curline;  // after the call
};

std::vector<lineread> readall(const std::string& text) {
  std::vector<lineread> out;
  std::FILE* f = textstream(text);
  // getlogline counts before it reads, so starting from 0 makes the first line number 1.
  mk->curline = 0;
  std::string line;
  while (getlogline(f, line)) out.push_back({line, mk->curline});
  std::fclose(f);
  return out;
}

TEST_F(tokentest, GetloglineJoinsContinuationsAndCountsPhysicalLines) {
  struct row {
    const char* name;
    // A std::string, not a C string, so that a row can hold a NUL with text after it.
    std::string text;
    std::vector<lineread> lines;
  };
  const std::string longline(5000, 'x');
  // In the row with a continuation at the end of the file, the backslash is erased and curline
  // goes to 2 before the next read fails; the line "a " is still returned, with 2. A lone
  // backslash stays because a continuation needs at least two characters up to and including the
  // backslash.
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
    std::vector<lineread> got = readall(r.text);
    // Stops here on a different count, since the loop below indexes both vectors.
    ASSERT_EQ(got.size(), r.lines.size()) << r.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].line, r.lines[i].line) << r.name << " #" << i;
      EXPECT_EQ(got[i].curline, r.lines[i].curline) << r.name << " #" << i;
    }
  }
}

TEST_F(tokentest, GetloglineEndsTheRunOnACaughtInterrupt) {
  std::FILE* f = textstream("a\nb\n");
  mk->curline = 0;
  std::string line;
  ASSERT_TRUE(getlogline(f, line));
  // The flag is looked at only after a physical line has been read, so the stream needs its second
  // line: at the end of the stream getlogline would return false without stopping.
  interrupted = 1;
  outcome o = runcaptured([&] { getlogline(f, line); });
  // The flag is global and would stop later reads in other tests.
  interrupted = 0;
  std::fclose(f);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("Interrupt"), std::string::npos);
}

// ---- Word splitting -------------------------------------------------------

std::vector<std::string> words(const std::string& text) {
  return splitwords(text);
}

TEST(token, NextwordKeepsQuotedStretchesInOneWord) {
  struct row {
    const char* text;
    std::vector<std::string> words;
  };
  // Inside a stretch the other kind of quote is ordinary: in "a 'b" the single quote opens
  // nothing, but the one after c does, and unclosed it runs to the end.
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
  // The splitter writes a NUL after each word, so it gets a writable, terminated copy; the words
  // point into it and are copied out before it goes.
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  std::vector<std::string> out;
  wordsplitter split(buf.data());
  for (char* w = split.next(); w != nullptr; w = split.next()) out.emplace_back(w);
  return out;
}

TEST(token, SplitwordsAgreesWithNextwordOnLongTexts) {
  // Every kind of word and separator, many times over: the splitting that
  // copies the words out finds what the one in place finds.
  const char* pieces[] = {"a", "'b c'", "d'e\\'f g'h", "\"i 'j\" k", "\t", "  ", "\r\n",
                          "\v\f", "x\\y", "\x80\xff", "w'", "q\"", ""};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    // 13 is the number of pieces and must follow the list. The tab comes at every seventh step,
    // and as 7 and 13 share no factor, each piece meets both separators.
    text += pieces[i % 13];
    text += i % 7 == 0 ? "\t" : " ";
  }
  const std::vector<std::string> got = words(text);
  EXPECT_EQ(got, nextwords(text));
  // Guards against a text that one open quote turns into a few huge words, on which both splitters
  // would agree trivially.
  EXPECT_GT(got.size(), 5000u);
  // An unclosed quote at the end runs to the end of the text.
  EXPECT_EQ(words(text + " 'open end"), nextwords(text + " 'open end"));
  // Holds only while the generated text ends outside a quoted stretch. The quote in w' stays open
  // into the next round of pieces, so another count or piece can change that.
  EXPECT_EQ(words(text + " 'open end").back(), "'open end");
  // A NUL ends the text for both.
  const std::string withnul = std::string("a b\0c d", 7);
  EXPECT_EQ(words(withnul), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(nextwords(withnul), words(withnul));
}

TEST(token, NextwordReportsTheSeparatorSoTheTextCanBeRejoined) {
  char text[] = "ab\tcd ef";
  // A value that next never gives here, so a missing write to sep would show.
  char sep = 'x';
  wordsplitter split(text);
  char* w = split.next(&sep);
  ASSERT_STREQ(w, "ab");
  EXPECT_EQ(sep, '\t');
  // Putting the separator back undoes the cut; the splitter's place is already past it, so the
  // next call still finds "cd".
  w[std::strlen(w)] = sep;
  EXPECT_STREQ(text, "ab\tcd ef");
  w = split.next(&sep);
  ASSERT_STREQ(w, "cd");
  EXPECT_EQ(sep, ' ');
  w = split.next(&sep);
  ASSERT_STREQ(w, "ef");
  EXPECT_EQ(sep, '\0');
  // After the last word the cursor is null; sep is cleared before that is checked.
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

TEST(token, SkipquoteFindsTheClosingQuote) {
  const char* s = "'a\\'b' x";
  // The backslash at 2 hides the quote at 3, so the stretch closes at 5.
  EXPECT_EQ(skipquote(s), s + 5);
  const char* open = "\"abc";
  EXPECT_EQ(skipquote(open), open + 4);  // the terminating NUL
  const char* other = "'a\\\\'";
  // The backslash at 2 is stepped over alone; the one at 3 hides the quote at 4, which leaves the
  // NUL at 5.
  EXPECT_EQ(skipquote(other), other + 5);  // no escape of the backslash
  const char* plain = "xy";
  EXPECT_EQ(skipquote(plain), plain + 1);
  const char* mixed = "'a\"b'";
  EXPECT_EQ(skipquote(mixed), mixed + 4);
}

TEST(token, WordvecHoldsEveryWord) {
  // wordvec reserves 20 places, so 20 and 21 lie on either side of the first growth; 0 gives a
  // text of just the NUL.
  for (int count : {0, 1, 20, 21, 40, 41, 1000}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "w" + std::to_string(i) + " ";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    // The pointers lead into buf, which must outlive v; growth of the vector moves the pointers,
    // not the words.
    std::vector<char*> v = wordvec(buf.data());
    ASSERT_EQ(static_cast<int>(v.size()), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(std::string(v[i]), "w" + std::to_string(i));
    }
  }
}

}  // namespace
