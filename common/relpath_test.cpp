/*
 * Checks how a program's directory is derived from word 0, from a PATH search or from the previous
 * answer. The fixture makes the search look names up in a set instead of on the disk, and puts
 * PATH and the default test back afterwards. The directory found last outlives a call, so the test
 * that reads it back sets it first.
 */
#include "relpath.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host.h"

namespace {

std::set<std::string> files;
bool infiles(const std::string& name) { return files.count(name) != 0; }

class RelpathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hadpath = host::getenv("PATH", savedpath);
    files.clear();
    setrelpathexists(infiles);
  }
  void TearDown() override {
    if (hadpath)
      host::setenv("PATH", savedpath);
    else
      host::unsetenv("PATH");
    setrelpathexists(nullptr);
  }
  bool hadpath = false;
  std::string savedpath;
};

// The cut falls after the last separator and backslashes become slashes: C:\BIN\MK392.EXE gives
// C:/BIN/, from which "../" drops BIN. At the root there is nothing to drop, so C:/../ stays.
TEST_F(RelpathTest, DirectoryFromTheProgramPath) {
  struct {
    const char* name;
    const char* rel;
    const char* result;
  } cases[] = {
      {"C:\\BIN\\MK392.EXE", "../", "C:/"},
      {"C:\\MK392.EXE", "../", "C:/../"},
      {"C:\\BIN\\MK392.EXE", nullptr, "C:/BIN/"},
      {"C:MK392.EXE", nullptr, "C:"},
      {"/opt/t392/bin/mk392", "../etc/mk392.mk", "/opt/t392/etc/mk392.mk"},
      {"/opt/t392/bin/mk392", "../", "/opt/t392/"},
      {"./mk392", nullptr, "./"},
      {"bin/mk392", "../", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(relpath(c.name, "mk392", c.rel), c.result) << c.name;
}

TEST_F(RelpathTest, BareNameIsSoughtInPathOnly) {
  ASSERT_TRUE(host::setenv("PATH", "/x:/tools:/y"));
  files = {"mk392", "/tools/mk392", "/y/mk392"};  // one in the current directory too
  EXPECT_EQ(relpath("", "mk392", nullptr), "/tools/");
  EXPECT_EQ(relpath(nullptr, "mk392", "../etc/"), "/etc/");
  EXPECT_EQ(relpath("mk392", "other", nullptr), "/tools/");
}

TEST_F(RelpathTest, PathElementsAndMisses) {
  struct {
    const char* path;
    const char* result;
  } cases[] = {
      {"/tools/:/y", "/tools/"},  // no second separator
      {":/tools", ""},            // an empty element is the current directory
      {"/a::/tools", ""},
      {"/a:/b", ""},              // not found: the current directory
      {"", ""},
  };
  // With the bare name listed, an empty element is a hit: for "/a::/tools" the candidates are
  // /a/mk392, then mk392, and the search ends before /tools.
  files = {"mk392", "/tools/mk392"};
  for (const auto& c : cases) {
    ASSERT_TRUE(host::setenv("PATH", c.path));
    EXPECT_EQ(relpath("mk392", "mk392", nullptr), c.result) << c.path;
  }
  host::unsetenv("PATH");
  EXPECT_EQ(relpath("mk392", "mk392", nullptr), "");
  EXPECT_EQ(relpath("mk392", "mk392", "../"), "../");
}

TEST_F(RelpathTest, NoProgramNameKeepsTheLastResult) {
  EXPECT_EQ(relpath("/opt/bin/mk392", "mk392", nullptr), "/opt/bin/");
  EXPECT_EQ(relpath(nullptr, nullptr, nullptr), "/opt/bin/");
  EXPECT_EQ(relpath("", nullptr, "../"), "/opt/");
}

TEST_F(RelpathTest, DefaultTestSkipsDirectories) {
  setrelpathexists(nullptr);
  // The first element already ends in a separator, so the candidate is /sh. The host must have
  // /bin/sh and a /tmp directory.
  ASSERT_TRUE(host::setenv("PATH", "/:/bin"));
  EXPECT_EQ(relpath("sh", "mk392", nullptr), "/bin/");  // "/sh" is no file
  EXPECT_EQ(relpath("tmp", "mk392", nullptr), "");     // "/tmp" is a directory
}

}  // namespace
