/*
 * Checks the two functions that keep cache keys free of the place where a tree lies: treename for
 * names and lineintree for command lines. Each test runs a table of inputs against the expected
 * text and names the failing input.
 */
#include "cache_run.h"

#include <gtest/gtest.h>

TEST(CacheRun, NamesInsideTheDirectoryAreRelative) {
  const std::string root = "/home/a/clone/";
  struct {
    const char* name;
    bool inside;
    const char* relative;
  } cases[] = {
      {"led.obj", true, "led.obj"},
      {"./obj/led.obj", true, "obj/led.obj"},
      {"/home/a/clone/inc/b.h", true, "inc/b.h"},
      {"obj/../led.obj", true, "led.obj"},
      {"obj//x/./y", true, "obj/x/y"},
      {"../other/x.h", false, ""},
      {"obj/../../x.h", false, ""},
      {"/home/a/clonex/b.h", false, ""},
      {"/usr/include/stdio.h", false, ""},
      {".", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string rel;
    EXPECT_EQ(treename(root, c.name, rel), c.inside) << c.name;
    // The relative name is compared only for names inside, since treename does not write it for
    // the others.
    if (c.inside) {
      EXPECT_EQ(rel, c.relative) << c.name;
    }
  }
}

TEST(CacheRun, TheDirectoryInACommandLineCountsAsDot) {
  const char* cases[][2] = {
      {"cc392 -c /home/a/clone/led.c", "cc392 -c ./led.c"},
      {"cc392 -I/home/a/clone/inc -o /home/a/clone", "cc392 -I./inc -o ."},
      {"cp /home/a/clonex/y /x/home/a/clone/z", "cp /home/a/clonex/y /x/home/a/clone/z"},
      {"echo \"/home/a/clone\"", "echo \".\""},
      {"no directory here", "no directory here"},
  };
  // The directory is given without a trailing '/', unlike the root in the test above.
  for (const auto& c : cases) EXPECT_EQ(lineintree(c[0], "/home/a/clone"), c[1]) << c[0];
}
