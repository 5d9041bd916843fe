// Helpers for the tests of the makefile language: a clean run state,
// makefiles read from memory, and runs that end through the exit path.
#ifndef MK392_GRAMMAR_TESTING_H
#define MK392_GRAMMAR_TESTING_H

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "grammar.h"
#include "progexit.h"
#include "state.h"
#include "token.h"

/// Frees every record and puts the run state back to that of a fresh
/// outermost run.
inline void resetrunstate() {
  freenestedrecords(nullptr);
  level = 0;
  mk.firstrule = nullptr;
  mk.suffixrule = nullptr;
  mk.opts = options{};
  mk.curfile.clear();
  mk.curline = -1;
  interrupted = 0;
  keptfailures = 0;
}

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

inline outcome runcaptured(const std::function<void()>& body) {
  outcome o;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (const progexit& e) {
    o.exited = true;
    o.status = e.status;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

/// Reads `text` as the makefile `name`.
inline outcome readtext(const std::string& text,
                        const std::string& name = "makefile") {
  return runcaptured([&] { readmakefile(textstream(text), name); });
}

/// The value of a macro, or "<none>" when it has no value (looked up
/// without making a record).
inline std::string valueof(const std::string& name) {
  auto it = macroindex.find(name);
  if (it == macroindex.end() || !it->second->hasvalue) return "<none>";
  return it->second->value;
}

class langtest : public testing::Test {
 protected:
  /// Start-up defines "$" so that "$$" stands for one dollar sign.
  void SetUp() override {
    resetrunstate();
    setmacro("$", "$", 0);
  }
  void TearDown() override { resetrunstate(); }
};

#endif
