/*
 * Checks the path helpers against tables of names and expected results. The hostpath table holds
 * only for a host whose separator is '/'; where it is '\', the name comes back unchanged.
 */
#include "dosname.h"

#include <gtest/gtest.h>

namespace {

struct namecase {
  const char* written;
  const char* host;
};

const namecase namecases[] = {
    {"src\\main.c", "src/main.c"},
    {"..\\obj\\a.obj", "../obj/a.obj"},
    {"\\abs\\x", "/abs/x"},
    {"mixed/dir\\x.c", "mixed/dir/x.c"},
    {"dir\\", "dir/"},
    {"c:\\x", "c:/x"},                    // a drive letter is no more than text here
    {"a\\\\b", "a//b"},                   // every backslash, doubled ones too
    {"plain.obj", "plain.obj"},
    {"sub/dir/x", "sub/dir/x"},
    {"", ""},
};

TEST(DosnameTest, BackslashesBecomeTheHostSeparator) {
  for (const namecase& c : namecases) EXPECT_EQ(hostpath(c.written), c.host) << c.written;
}

}  // namespace

TEST(DosnameTest, FileAndDirectoryPartsCutAtTheLastSeparator) {
  struct row {
    const char* name;
    const char* file;
    const char* dir;
  };
  // A leading separator gives an empty directory, while "." stands for no separator at all; "c:"
  // is cut at the colon, leaving an empty file part.
  const row rows[] = {
      {"lib/sub/x.c", "x.c", "lib/sub"},
      {"x.c", "x.c", "."},
      {"/x", "x", ""},
      {"c:", "", "c"},
      {"a\\b:c/d", "d", "a\\b:c"},
      {"", "", "."},
  };
  for (const row& r : rows) {
    EXPECT_EQ(filepart(r.name), r.file) << r.name;
    EXPECT_EQ(dirpart(r.name), r.dir) << r.name;
  }
}
