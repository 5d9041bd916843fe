/*
 * Runs base_ext over a table of paths and checks that the directory part and the last extension go
 * and the given one is added; a leading dot counts as an extension.
 */
#include "filename.h"

#include <gtest/gtest.h>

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

}  // namespace
