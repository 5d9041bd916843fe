// Helpers for the tests of the makefile language: a clean run state,
// makefiles read from memory, and runs that end through the exit path.
#ifndef MK392_GRAMMAR_TESTING_H
#define MK392_GRAMMAR_TESTING_H

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "records.h"
#include "macros.h"
#include "makefile_reader.h"
#include "mainflow.h"
#include "mainrun.h"
#include "state.h"
#include "locals.h"

/// A fresh outermost run, the test's; the interrupt
/// flag is clear while it lives and after.
struct freshrun {
  mainrun run;
  freshrun() {
    interrupted = 0;
    run.nestedflow = nestedmain;
  }
  ~freshrun() { interrupted = 0; }
};

/// A stream that reads `text` (a temporary file, so that any byte works).
inline std::FILE* textstream(const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return nullptr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

/// How a piece of code ended: normally or through the exit path, with what
/// it wrote to standard error and standard output.
struct outcome {
  bool exited = false;
  int status = 0;
  std::string err;
  std::string out;
};

/// `body` run in `run`, which takes the stop to its way out.
inline outcome runcaptured(mainrun& run, const std::function<void()>& body) {
  outcome o;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (runstop& stop) {
    /// What the top of the run does when a run stops.
    wayout(run, stop);
    o.exited = true;
    o.status = stop.status;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

/// Reads `text` as the makefile `name` in `run`.
inline outcome readtext(mainrun& run, const std::string& text, const std::string& name = "makefile") {
  return runcaptured(run, [&] { readmakefile(run, textstream(text), name); });
}

/// The value of a macro, or "<none>" when it has no value (looked up
/// without making a record): a local macro's first, as a reference.
inline std::string valueof(readrun& run, const std::string& name) {
  if (const std::string* local = localvalue(run, name)) return *local;
  const auto& index = run.shared.macroindex;
  auto it = index.find(name);
  if (it == index.end() || !it->second->hasvalue) return "<none>";
  return it->second->value;
}

class langtest : public testing::Test {
 protected:
  std::unique_ptr<freshrun> fresh;
  /// The test's run.
  mainrun& run() { return fresh->run; }
  /// Start-up defines "$" so that "$$" stands for one dollar sign.
  void SetUp() override {
    fresh = std::make_unique<freshrun>();
    setmacro(run(), "$", "$", 0);
  }
  void TearDown() override { fresh.reset(); }
  /// A fresh run in place of the test's.
  void restart() {
    fresh.reset();
    fresh = std::make_unique<freshrun>();
    setmacro(run(), "$", "$", 0);
  }
  /// Reads `text` as the makefile `name` in the test's run.
  outcome readtext(const std::string& text, const std::string& name = "makefile") {
    return ::readtext(run(), text, name);
  }
  /// The value of a macro in the test's run (valueof).
  std::string valueof(const std::string& name) { return ::valueof(run(), name); }
};

#endif
