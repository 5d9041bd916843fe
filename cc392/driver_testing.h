// Helpers shared by the driver's unit tests.
#ifndef CC392_DRIVER_TESTING_H
#define CC392_DRIVER_TESTING_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "progexit.h"
#include "arg_stream.h"
#include "driver.h"

/// A fresh run for each test.
class drv_fixture : public ::testing::Test {
 protected:
  /// Starts again with a fresh run (a second run in the same test).
  void fresh() { run_ = std::make_unique<drv_run>(); }

  drv_run& run() { return *run_; }
  drv_settings& settings() { return run_->settings; }

  /// Classifies `args` as command-line words (no environment words).
  void classify(const std::vector<std::string>& args) {
    std::vector<const char*> words{"cc392"};
    for (const std::string& a : args) words.push_back(a.c_str());
    arg_init(run_->args, "CC392OPT_UNSET_IN_TESTS", static_cast<int>(words.size()),
             words.data());
    classify_args(*run_);
  }

  /// The exit status and the message of a run of `args` that must end.
  std::string failure(const std::vector<std::string>& args, int& status) {
    ::testing::internal::CaptureStderr();
    status = -1;
    try {
      classify(args);
    } catch (const progexit& e) {
      status = e.status;
    }
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  std::unique_ptr<drv_run> run_ = std::make_unique<drv_run>();
};

/// A name for a case of a parameterised test: the case's index, which
/// keeps the names apart, then the words of `text` (its runs of letters
/// and digits) joined by '_', as far as a name stays readable.
inline std::string case_name(std::size_t index, const std::string& text) {
  constexpr std::size_t longest = 48;
  std::string name = std::to_string(index);
  bool gap = true;
  for (char c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter) {
      gap = true;
      continue;
    }
    if (name.size() >= longest) break;
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name;
}

/// The words of a case, each in quotes, for the messages of a failed case.
inline std::string quoted(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "\"" : " \"") + w + '"';
  return text;
}

#endif
