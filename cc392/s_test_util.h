// Helpers shared by the driver's unit tests.
#ifndef CC392_S_TEST_UTIL_H
#define CC392_S_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progexit.h"
#include "s_arg.h"
#include "s_main.h"

/// Resets the run before and after each test.
class drv_fixture : public ::testing::Test {
 protected:
  void SetUp() override { drv_reset(); }
  void TearDown() override { drv_reset(); }

  /// Classifies `args` as command-line words (no environment words).
  static void classify(const std::vector<std::string>& args) {
    std::vector<const char*> words{"cc392"};
    for (const std::string& a : args) words.push_back(a.c_str());
    arg_init("CC392OPT_UNSET_IN_TESTS", static_cast<int>(words.size()),
             words.data());
    classify_args();
  }

  /// The exit status and the message of a run of `args` that must end.
  static std::string failure(const std::vector<std::string>& args,
                             int& status) {
    ::testing::internal::CaptureStderr();
    status = -1;
    try {
      classify(args);
    } catch (const progexit& e) {
      status = e.status;
    }
    return ::testing::internal::GetCapturedStderr();
  }
};

#endif
