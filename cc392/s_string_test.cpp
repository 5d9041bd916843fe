/*
 * Checks the string helpers, the message pattern, the extension comparison and the upcasing
 * against literal expectations, with no state shared between the tests, so they can run in any
 * order.
 */
#include "s_string.h"

#include <gtest/gtest.h>

#include "s_main.h"
#include "s_print.h"

namespace {

struct base_ext_case {
  const char* path;
  const char* ext;
  const char* result;
};

TEST(base_ext, replaces_the_last_extension_of_the_file_name) {
  const base_ext_case cases[] = {
      {"x\\y.z.c", ".obj", "y.z.obj"},
      {"src/main.c", ".obj", "main.obj"},
      {"C:main.c", ".obj", "main.obj"},
      {"noext", ".obj", "noext.obj"},
      {"dir.d/name", ".obj", "name.obj"},
      {"dir/", ".obj", ".obj"},
      {"out/prog.hex", "", "prog"},
      {".hidden", ".x", ".x"},
  };
  for (const base_ext_case& c : cases)
    EXPECT_EQ(base_ext(c.path, c.ext), c.result) << c.path;
}

TEST(strings, copies_and_joins) {
  EXPECT_EQ(dupstr("abc"), "abc");
  EXPECT_EQ(catstr("@", "x.ili"), "@x.ili");
  EXPECT_EQ(msg_format("file %s error", "write"), "file write error");
  EXPECT_EQ(msg_format("100%% %s", "x"), "100% x");
}

TEST(ext_equal, ignores_ascii_case_only) {
  EXPECT_EQ(ext_equal(".C", ".c"), 0);
  EXPECT_EQ(ext_equal(".Asm", ".asm"), 0);
  EXPECT_NE(ext_equal(".cc", ".c"), 0);
  EXPECT_NE(ext_equal(".c", ".cc"), 0);
  // 0xC3 and 0xE3 differ only in bit 0x20, just as ASCII cases do, so folding by that bit alone
  // would wrongly match them.
  EXPECT_NE(ext_equal(".\xc3", ".\xe3"), 0);
}

TEST(upcase_word, stops_at_the_first_non_letter) {
  std::string text = "pagelength(abc)";
  upcase_word(text);
  EXPECT_EQ(text, "PAGELENGTH(abc)");
  // The digit ends the run, so the x behind it stays in lower case although it is a letter.
  text = "sm1x";
  upcase_word(text);
  EXPECT_EQ(text, "SM1x");
  text = "";
  upcase_word(text);
  EXPECT_EQ(text, "");
}

}  // namespace
