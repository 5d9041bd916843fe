/*
 * Checks the record formats, rule matching, argument planning and text output of the simulated
 * phases by passing literal strings and comparing exact results, with no file or process involved.
 * Two helpers turn the hex digits of a record back into bytes and add them up, so the sums of long
 * outputs are checked without calling the checksum functions under test. The cases share no state
 * and can run in any order. Expected texts are spelled out byte for byte, so a change of layout
 * has to be made here as well.
 */
#include "simphase.h"

#include <gtest/gtest.h>

namespace simphase {
namespace {

// Takes the digits in pairs, so "0300" gives 3 and 0; an odd last digit is dropped, and a pair
// that does not start with a hex digit makes std::stoi throw.
std::vector<std::uint8_t> hexbytes(std::string_view digits) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  return bytes;
}

/// Sum of all bytes of a record line after its `skip` leading characters,
/// checksum included.
unsigned linesum(std::string_view line, std::size_t skip) {
  unsigned sum = 0;
  for (std::uint8_t b : hexbytes(line.substr(skip))) sum += b;
  return sum & 0xFF;
}

TEST(SimphaseChecksum, KnownRecords) {
  // Records whose checksums are given in the format descriptions.
  EXPECT_EQ(hexchecksum(hexbytes("0B0010006164647265737320676170")), 0xA7);
  // The bytes add up to 1, whose two's complement is 0xFF; below, 03 00 00 adds up to 3, whose
  // ones' complement is 0xFC.
  EXPECT_EQ(hexchecksum(hexbytes("00000001")), 0xFF);
  EXPECT_EQ(srecchecksum(hexbytes("137AF00A0A0D0000000000000000000000000000")), 0x61);
  EXPECT_EQ(srecchecksum(hexbytes("030000")), 0xFC);
}

TEST(SimphaseFormat, IntelHexSmall) {
  EXPECT_EQ(intelhex(""), ":00000001FF\n");
  EXPECT_EQ(intelhex("ABC"), ":0300000041424337\n:00000001FF\n");
  // One byte more than a full record: the 17th goes into a record of its own with count 01 and
  // address 0010.
  std::string out = intelhex(std::string(17, 'x'));
  EXPECT_EQ(out.substr(0, 9), ":10000000");
  EXPECT_NE(out.find("\n:01001000"), std::string::npos);
}

TEST(SimphaseFormat, IntelHexEveryRecordSumsToZeroAcross64K) {
  std::string data;
  for (int i = 0; i < 0x10000 + 40; ++i) data += static_cast<char>(i * 7);
  std::vector<std::string> lines = splitlines(intelhex(data));
  // 65536 bytes fill 4096 records, then come one extended address record, three records for the
  // other 40 bytes (16, 16, 8) and the end record. The assertion is fatal because the fixed
  // indexes below rely on this count.
  ASSERT_EQ(lines.size(), 4096u + 1 + 3 + 1);
  EXPECT_EQ(lines[4096], ":020000040001F9");
  EXPECT_EQ(lines[4097].substr(0, 9), ":10000000");
  EXPECT_EQ(lines.back(), ":00000001FF");
  for (const std::string& l : lines) {
    ASSERT_EQ(l[0], ':');
    // A two's complement checksum brings the whole record to 0 modulo 256; only the colon is
    // skipped.
    EXPECT_EQ(linesum(l, 1), 0u) << l;
  }
}

TEST(SimphaseFormat, SRecordSmallAndWide) {
  EXPECT_EQ(srecord("ABC"), "S009000073696D3339320F\nS106000041424333\nS9030000FC\n");
  EXPECT_EQ(srecord(""), "S009000073696D3339320F\nS9030000FC\n");

  // One byte past 64K, so the last address is 0x10000 and needs three bytes. The wide form then
  // holds from the first record on: count 0x14 is 3 address bytes, 16 data bytes and the checksum.
  std::string data(0x10001, 'z');
  std::vector<std::string> lines = splitlines(srecord(data));
  EXPECT_EQ(lines[1].substr(0, 10), "S214000000");
  EXPECT_EQ(lines.back(), "S804000000FB");
  // Skips the 'S' and the type digit, which the checksum does not cover. With a ones' complement
  // checksum the sum is 0xFF, not 0.
  for (const std::string& l : lines) EXPECT_EQ(linesum(l, 2), 0xFFu) << l;
}

TEST(SimphaseFormat, IeeeRecords) {
  // The literals are split because a hex escape takes in every hex digit that follows: unsplit,
  // "\x05" would swallow the digits of "70392". The bytes 5 and 6 are the lengths of the two
  // names.
  std::string head = std::string("\xE0\x05" "70392" "\x06" "sim392");
  EXPECT_EQ(ieeeabs(""), head + "\xE1");
  EXPECT_EQ(ieeeabs("ABC"), head + "\xED\x03" "ABC" "\xE1");
  std::string out = ieeeabs(std::string(200, 'q'));
  // 200 bytes make one record of 127 and one of 73 (0x49), each behind a tag byte and a length
  // byte, so the second tag lies 2 + 127 = 129 bytes after the head.
  ASSERT_EQ(out.size(), head.size() + 2 + 127 + 2 + 73 + 1);
  EXPECT_EQ(out[head.size()], '\xED');
  EXPECT_EQ(out[head.size() + 1], '\x7F');
  EXPECT_EQ(out[head.size() + 129], '\xED');
  EXPECT_EQ(out[head.size() + 130], '\x49');
}

TEST(SimphaseRules, ParseAndMatch) {
  // The trailing comma adds no rule, and the last '=' of a rule separates its value, so the text
  // "PR(a=b)" may hold one itself.
  auto rules = parserules("c392=1,a392/main=2,a392=INT,l392/PR(a=b)=3,");
  ASSERT_TRUE(rules);
  ASSERT_EQ(rules->size(), 4u);
  EXPECT_EQ((*rules)[3].prog, "l392");
  EXPECT_EQ((*rules)[3].text, "PR(a=b)");
  EXPECT_EQ((*rules)[3].value, "3");

  struct {
    const char* prog;
    std::vector<std::string> texts;
    const char* value;  // nullptr: no rule applies
  } cases[] = {
      {"c392", {"x.c"}, "1"},
      {"a392", {"@f", "main.src"}, "2"},  // the first matching rule wins
      {"a392", {"other.src"}, "INT"},
      {"l392", {"LOC", "PR(a=b)"}, "3"},
      {"l392", {"LOC"}, nullptr},
      {"m392", {"main.asm"}, nullptr},
  };
  for (const auto& c : cases) {
    const rule* r = findrule(*rules, c.prog, c.texts);
    if (c.value == nullptr) {
      EXPECT_EQ(r, nullptr) << c.prog;
    } else {
      ASSERT_NE(r, nullptr) << c.prog;
      EXPECT_EQ(r->value, c.value) << c.prog;
    }
  }
  EXPECT_FALSE(parserules("c392"));
  EXPECT_FALSE(parserules("=1"));
  // One malformed rule rejects the whole list, even after a valid one.
  EXPECT_FALSE(parserules("c392=1,a392"));
}

TEST(SimphaseArgs, LinesAndLogLine) {
  EXPECT_EQ(splitlines("a\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(splitlines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  // Empty text has no lines at all, while an empty line between two others is kept.
  EXPECT_TRUE(splitlines("").empty());
  EXPECT_EQ(logline("c392", {"-f", "/w/tmp/cc0a1b2ca.tmp"},
                    {{"/w/tmp/cc0a1b2ca.tmp", {"main.c", "-o", "/w/tmp/cc0a1b2cb.tmp", "-e"}}}),
            "c392 -f /w/tmp/cc0a1b2ca.tmp {main.c -o /w/tmp/cc0a1b2cb.tmp -e}");
  EXPECT_EQ(logline("ihex392", {"a.out", "a.hex"}, {}), "ihex392 a.out a.hex");
}

// Without an output argument, c392, m392 and a392 name the output after the input's file part, so
// "src/main.c" gives "main.src" in the current directory; the formatters use a fixed name such as
// "a.hex". Only the ".lib" inputs of l392 are marked as optional.
TEST(SimphasePlan, InputsAndOutputs) {
  struct {
    phase p;
    std::vector<std::string> args;
    std::vector<std::string> inputs;
    std::vector<bool> optional;
    const char* output;
    const char* mode;
  } cases[] = {
      {phase::c392, {"src/main.c", "-o", "t.tmp", "-e", "-Ml"}, {"src/main.c"}, {false}, "t.tmp", ""},
      {phase::c392, {"src/main.c", "-e"}, {"src/main.c"}, {false}, "main.src", ""},
      {phase::m392, {"x.asm", "TO", "t.tmp"}, {"x.asm"}, {false}, "t.tmp", ""},
      {phase::m392, {"d/x.asm", "PR(x)"}, {"d/x.asm"}, {false}, "x.src", ""},
      {phase::a392, {"t.tmp", "TO", "main.obj", "NOPR"}, {"t.tmp"}, {false}, "main.obj", ""},
      {phase::a392, {"y.src", "NOPR"}, {"y.src"}, {false}, "y.obj", ""},
      {phase::l392,
       {"LNK", "@x.ili", "TO", "t.tmp", "PR", "a.obj", "b.x", "np/c392s.lib", "np/f392s.lib"},
       {"a.obj", "b.x", "np/c392s.lib", "np/f392s.lib"},
       {false, false, true, true},
       "t.tmp",
       "LNK"},
      {phase::l392, {"LNK", "a.obj"}, {"a.obj"}, {false}, "a.lno", "LNK"},
      {phase::l392, {"LOC", "t.tmp", "PR(a)", "NOPR"}, {"t.tmp"}, {false}, "a.out", "LOC"},
      {phase::l392, {"LOC", "TO", "f.tmp", "PTOG", "a.obj"}, {"a.obj"}, {false}, "f.tmp", "LOC"},
      {phase::ihex392, {"f.tmp", "out/p.hex", "-x"}, {"f.tmp"}, {false}, "out/p.hex", ""},
      {phase::ihex392, {"f.tmp"}, {"f.tmp"}, {false}, "a.hex", ""},
      {phase::ieee392, {"f.tmp", "-c1"}, {"f.tmp"}, {false}, "a.abs", ""},
      {phase::srec392, {"f.tmp"}, {"f.tmp"}, {false}, "a.sre", ""},
  };
  for (const auto& c : cases) {
    std::optional<plan> pl = planfor(c.p, c.args);
    // Fatal, since the plan is dereferenced next; a failure here also skips the remaining rows.
    ASSERT_TRUE(pl) << c.args[0];
    EXPECT_EQ(pl->inputs, c.inputs) << c.args[0];
    EXPECT_EQ(pl->optional, c.optional) << c.args[0];
    EXPECT_EQ(pl->output, c.output) << c.args[0];
    EXPECT_EQ(pl->mode, c.mode) << c.args[0];
  }
  // The names after "-o" and "TO" are outputs and must not be taken for inputs, so these calls
  // have none.
  EXPECT_FALSE(planfor(phase::c392, {"-o", "x.src", "-e"}));
  EXPECT_FALSE(planfor(phase::l392, {"LOC", "TO", "a.out", "NOPR"}));
  EXPECT_FALSE(planfor(phase::srec392, {"-x"}));
}

TEST(SimphaseText, CarriesInputsForwardWithoutTempNamesAndDirectories) {
  // The first content lacks a final newline and gets one, so the next header starts on its own
  // line. A missing library is noted as not found, whereas the empty file below yields just its
  // header.
  std::string out = textoutput("l392", "LNK",
                               {{"/w/tmp/cc0a1b2cb.tmp", std::string("; sim392 a392 output\nx")},
                                {"np/c392s.lib", std::nullopt}});
  EXPECT_EQ(out,
            "; sim392 l392 output\n"
            "; mode LNK\n"
            "; input <tmp>\n"
            "; sim392 a392 output\nx\n"
            "; input c392s.lib (not found)\n");
  EXPECT_EQ(textoutput("c392", "", {{"src/main.c", std::string()}}),
            "; sim392 c392 output\n; input main.c\n");
}

}  // namespace
}  // namespace simphase
