#include "catpath.h"

#include <gtest/gtest.h>

namespace {

struct joincase {
  const char* dir;
  const char* path;
  const char* result;
};

const joincase joincases[] = {
    {"C:\\TOOLS\\BIN\\", "../", "C:/TOOLS/"},
    {"C:\\TOOLS\\BIN", "..\\..\\x", "C:/x"},
    {"a\\b", "c/d", "a/b/c/d"},
    {"", "x", "x"},
    {"C:\\dir", "\\x", "C:/x"},            // an absolute path keeps only the drive
    {"C:\\dir", "D:x", "D:x"},             // dir is not used
    {"a", "../../x", "../x"},              // going above the start keeps "../"
    {"\\a", "../../x", "/../x"},           // going above the root keeps "../"
    {"./", "../x", "../x"},
    {"a/../b", "c", "a/../b/c"},           // dir's components are not resolved
    {"a", "..", "a/.."},                   // a final component is never resolved
    {"a", "./b/./c", "a/b/c"},
    {"/usr/local/bin/", "../etc/mk392.mk", "/usr/local/etc/mk392.mk"},
    {"/usr/local/bin", "/etc/x", "/etc/x"},
    {"/", "../x", "/../x"},
    {"a//", "../x", "x"},                  // the empty component goes too
    {"a/../", "../x", "a/../../x"},
    {"a/./", "../x", "x"},
    {"/usr/bin", "", "/usr/bin/"},
    {"C:", "..\\x", "C:../x"},
    {"", "", ""},
};

TEST(CatpathTest, JoinsAndResolves) {
  for (const joincase& c : joincases)
    EXPECT_EQ(catpath(c.dir, c.path), c.result) << c.dir << " + " << c.path;
}

}  // namespace
