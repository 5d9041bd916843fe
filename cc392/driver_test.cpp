/*
 * Checks how arguments are sorted into the run's lists, how library names follow from the options,
 * and how the two letter-case helpers treat their edge cases; no phase is started.
 */
#include "driver.h"

#include <gtest/gtest.h>

#include "driver_testing.h"

namespace {

using words = std::vector<std::string>;

using classify_test = drv_fixture;

TEST_F(classify_test, files_go_by_extension_in_any_case) {
  classify({"src/MAIN.C", "X.Asm", "s.src", "PROG.OBJ", "a.lno", "b.out",
            "l.ili", "o.ilo", "rt.lib", "PRINT(x.lst)", "dir.d/plain"});
  const drv_run& r = run();
  EXPECT_EQ(list_words(r.cfiles), (words{"src/MAIN.C"}));
  EXPECT_EQ(list_words(r.asmfiles), (words{"X.Asm"}));
  EXPECT_EQ(list_words(r.srcfiles), (words{"s.src"}));
  // Sources put their objects here in argument order, without directory, while a given object
  // keeps its spelling.
  EXPECT_EQ(list_words(r.objfiles), (words{"MAIN.obj", "X.obj", "s.obj", "PROG.OBJ"}));
  EXPECT_EQ(list_words(r.lnofiles), (words{"a.lno"}));
  EXPECT_EQ(list_words(r.outfiles), (words{"b.out"}));
  EXPECT_EQ(list_words(r.lopts), (words{"@l.ili"}));
  EXPECT_EQ(list_words(r.locopts), (words{"@o.ilo"}));
  // A control with a "." in its parameter is filed as an other file, as is a name whose only "."
  // is in its directory.
  EXPECT_EQ(list_words(r.otherfiles), (words{"rt.lib", "PRINT(x.lst)", "dir.d/plain"}));
}

TEST_F(classify_test, library_names) {
  settings().model = 's';
  EXPECT_EQ(lib_c(settings()), "c392s.lib");
  EXPECT_EQ(lib_float(settings()), "f392s.lib");
  classify({"-Ml", "-F", "-notrap"});
  EXPECT_EQ(lib_c(settings()), "c392ls.lib");
  EXPECT_EQ(lib_float(settings()), "ntf392l.lib");
}

TEST(ext_equal, ignores_ascii_case_only) {
  EXPECT_EQ(ext_equal(".C", ".c"), 0);
  EXPECT_EQ(ext_equal(".Asm", ".asm"), 0);
  EXPECT_NE(ext_equal(".cc", ".c"), 0);
  EXPECT_NE(ext_equal(".c", ".cc"), 0);
  // These bytes differ by 32 like an ASCII letter pair, but lie outside A to Z.
  EXPECT_NE(ext_equal(".\xc3", ".\xe3"), 0);
}

TEST(upcase_word, stops_at_the_first_non_letter) {
  std::string text = "pagelength(abc)";
  upcase_word(text);
  EXPECT_EQ(text, "PAGELENGTH(abc)");
  text = "sm1x";
  upcase_word(text);
  EXPECT_EQ(text, "SM1x");
  text = "";
  upcase_word(text);
  EXPECT_EQ(text, "");
}

}  // namespace
