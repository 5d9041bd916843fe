/*
 * Tests the order in which arguments arrive from the environment, argument files and the command
 * line, and the errors for files nested too deep or missing. Most tests write files with file()
 * and compare what stream() collects; one goes through classify_args instead. The environment
 * variable is one of the tests' own and is removed after each test.
 */
#include "arg_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host.h"
#include "driver_testing.h"

namespace {

using words = std::vector<std::string>;

/// Argument files in the test's temporary directory.
class arg_test : public drv_fixture {
 protected:
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    host::unsetenv(var);
  }
  std::string file(const std::string& name, const std::string& text) {
    // The process id keeps test processes that run at the same time from writing each other's
    // files.
    std::string path = ::testing::TempDir() + "arg_stream_test_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path;
  }
  /// Every raw argument, with "-f" acted on as classify_args would.
  words stream(const std::vector<const char*>& cmdline) {
    // arg_init skips the first word as the program name, so one is put in front.
    std::vector<const char*> all{"cc392"};
    all.insert(all.end(), cmdline.begin(), cmdline.end());
    arg_stream& in = run().args;
    arg_init(in, var, static_cast<int>(all.size()), all.data());
    words seen;
    while (std::optional<std::string> a = arg_next(in)) {
      if (*a == "-f") {
        std::optional<std::string> name = arg_next(in);
        arg_push(in, *name);
        continue;
      }
      seen.push_back(*a);
    }
    return seen;
  }
  static constexpr const char* var = "CC392OPT_S_ARG_TEST";
  std::vector<std::string> files_;
};

TEST_F(arg_test, environment_words_then_files_then_command_line) {
  // The name after "-f" in the environment is taken at once, but b.x still comes before the lines
  // of inner, because environment words go first. Inside inner, nested is read where it is named,
  // so e.x comes before d.x.
  std::string nested = file("nested", "e.x\n");
  std::string inner = file("inner", "c.x\n-f\n" + nested + "\nd.x\n");
  host::setenv(var, " \ta.x  -f " + inner + "\tb.x  ");
  EXPECT_EQ(stream({"f.x", "g.x"}), (words{"a.x", "b.x", "c.x", "e.x", "d.x", "f.x", "g.x"}));
}

TEST_F(arg_test, a_file_on_the_command_line_is_read_at_once) {
  // A line is one argument as it stands: leading blanks stay, and the empty line gives an empty
  // argument.
  std::string args = file("args", "-o\nx.out\n  lead blank\n\n");
  EXPECT_EQ(stream({"a.x", "-f", args.c_str(), "z.x"}),
            (words{"a.x", "-o", "x.out", "  lead blank", "", "z.x"}));
}

TEST_F(arg_test, blank_environment_gives_nothing) {
  host::setenv(var, " \t ");
  EXPECT_EQ(stream({"a"}), (words{"a"}));
  host::setenv(var, "");
  EXPECT_EQ(stream({}), words{});
}

TEST_F(arg_test, environment_words_come_first_for_decided_options) {
  host::setenv(var, "-Ml");
  std::vector<const char*> all{"cc392", "-Ms"};
  arg_init(run().args, var, 2, all.data());
  classify_args(run());
  // The environment's -Ml is seen first and decides the model, though -Ms follows; both words
  // still reach copts, in that order.
  EXPECT_EQ(settings().model, 'l');
  EXPECT_EQ(list_words(run().copts), (words{"-Ml", "-Ms"}));
}

TEST_F(arg_test, ten_nested_files_work_and_an_eleventh_overflows) {
  std::vector<std::string> names(11);
  names[10] = file("n10", "last.x\n");
  // The files are written from the last to the first, since each holds the path of the next.
  for (int i = 9; i >= 0; --i)
    names[i] = file("n" + std::to_string(i), "-f\n" + names[i + 1] + "\n");
  // Files n0..n9 make ten levels; n9 names the eleventh.
  ::testing::internal::CaptureStderr();
  // A fatal error arrives as a progexit exception, so the status stays 0 if nothing is thrown.
  int status = 0;
  try {
    stream({"-f", names[0].c_str()});
  } catch (const progexit& e) {
    status = e.status;
  }
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err, "cc392: argument file stack overflow (\"" + names[10] + "\")\n");

  fresh();
  // This writes over n9 at the same path, so n8 still leads to it, and the chain now ends at ten
  // levels, the most that ARGFILES allows.
  names[9] = file("n9", "deep.x\n");
  EXPECT_EQ(stream({"-f", names[0].c_str(), "after.x"}), (words{"deep.x", "after.x"}));
}

TEST_F(arg_test, missing_file_is_fatal) {
  int status = 0;
  std::string missing = ::testing::TempDir() + "arg_stream_test_missing";
  ::testing::internal::CaptureStderr();
  try {
    stream({"-f", missing.c_str()});
  } catch (const progexit& e) {
    status = e.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "cc392: cannot open \"" + missing + "\"\n");
  EXPECT_EQ(status, 2);
}

}  // namespace
