// A fixture for the update engine: a fake disk, a recording command runner
// and makefiles read from memory.
#ifndef MK392_MAKE_TESTING_H
#define MK392_MAKE_TESTING_H

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "disk_fake.h"
#include "reader_testing.h"
#include "mainflow.h"
#include "sequence.h"

/// Makefiles with a cycle, the goal that reaches it and the message the
/// run ends with: the engine and the plan both end so.
struct cyclecase {
  const char* makefile;
  const char* goal;
  const char* message;
};
inline constexpr cyclecase cyclecases[] = {
    {"a : b\n\tx\nb : a\n\tx\n", "a", "mk392: Circular dependency: a -> b -> a\n"},
    {"a : a\n\tx\n", "a", "mk392: Circular dependency: a -> a\n"},
    {"top : a\na : b\nb : c\nc : a\n", "top", "mk392: Circular dependency: a -> b -> c -> a\n"},
    {".SUFFIXES: .c .obj\n.c.obj:\n\tcc\n.obj.c:\n\tuncc\n", "x.obj",
     "mk392: Circular dependency: x.obj -> x.c -> x.obj\n"},
};

/// Stands in for the command runner: records each call with the local
/// macros it would see and, like a command that builds its target, gives
/// the target a new file time.
class enginetest : public testing::Test {
 protected:
  fakedisk fs;
  /// One entry per runner call: "name: first command".
  std::vector<std::string> ran;
  /// What $@ $* $< $? $! held for each call, as "@=.. *=.. <=.. ?=.. !=..".
  std::vector<std::string> locals;
  /// Targets whose commands fail (under -k: the runner returns 1).
  std::set<std::string> failing;
  /// Targets whose commands leave no file behind.
  std::set<std::string> nofile;
  /// What the commands of a target report reading (.KEEPSTATE), as the
  /// files of a report line.
  std::map<std::string, std::string> reported;
  /// Targets whose files the runner makes with the bytes they had.
  std::set<std::string> samebytes;

  /// The test that runs now: the runner put in the engine's place is a
  /// plain function, and one test runs at a time.
  static inline enginetest* current = nullptr;

  static int record(commandrun& run, const std::vector<command*>& cmds, const std::string* name,
                    commandreports* reports) {
    enginetest& t = *current;
    /// The real runner runs and prints nothing under -q.
    if (run.opts.question) return 0;
    std::string n = name != nullptr ? *name : "(none)";
    t.ran.push_back(n + ": " + (cmds.empty() ? std::string() : cmds[0]->text));
    t.locals.push_back("@=" + ::valueof(run, "@") + " *=" + ::valueof(run, "*") +
                       " <=" + ::valueof(run, "<") + " ?=" + ::valueof(run, "?") +
                       " !=" + ::valueof(run, "!"));
    if (reports != nullptr) {
      auto it = t.reported.find(n);
      if (it != t.reported.end()) reports->files.parse(n + ": " + it->second + "\n");
    }
    if (t.failing.count(n)) return run.opts.keepgoing ? 1 : 0;
    /// An empty list runs nothing, so it makes no file.
    if (!run.opts.dryrun && name != nullptr && !cmds.empty() && !t.nofile.count(n)) {
      t.fs.create(n, t.fs.tick());
      /// Other bytes each time, unless the case says they come out the same.
      if (!t.samebytes.count(n)) t.fs.contents[n] = n + " made at " + std::to_string(t.fs.clock);
    }
    return 0;
  }

  std::unique_ptr<freshrun> fresh;
  /// The test's run.
  mainrun& run() { return fresh->run; }
  /// Reads `text` as the makefile `name` in the test's run.
  outcome readtext(const std::string& text, const std::string& name = "makefile") {
    return ::readtext(run(), text, name);
  }
  /// The value of a macro in the test's run (valueof).
  std::string valueof(const std::string& name) { return ::valueof(run(), name); }

  void SetUp() override {
    fresh = std::make_unique<freshrun>();
    ran.clear();
    locals.clear();
    failing.clear();
    nofile.clear();
    reported.clear();
    samebytes.clear();
    fs = fakedisk{};
    current = this;
    fresh->run.setdisk(&fs);
    setcommandrunner(fresh->run, record);
    fresh->run.now = 5000;
  }
  void TearDown() override {
    fresh.reset();
  }

  /// A fresh run in place of the test's, on the same disk.
  void restart() {
    fresh.reset();
    fresh = std::make_unique<freshrun>();
    fresh->run.setdisk(&fs);
    setcommandrunner(fresh->run, record);
    fresh->run.now = 5000;
  }

  /// Reads a makefile; a failure to read it fails the test.
  void read(const std::string& text) {
    outcome o = readtext(text);
    ASSERT_FALSE(o.exited) << o.err;
    fresh->run.curline = -1;
  }

  /// maketarget(name, required) with its output captured.
  outcome make(const std::string& name, int required = 1, int* result = nullptr) {
    return runcaptured(fresh->run, [&] {
      int r = maketarget(fresh->run, name, required);
      if (result != nullptr) *result = r;
    });
  }

  int result(const std::string& name, int required = 1) {
    int r = -1;
    outcome o = make(name, required, &r);
    EXPECT_FALSE(o.exited) << o.err;
    return r;
  }

  filetime_t timeof(const std::string& name) {
    target* t = findtarget(fresh->run, name);
    return t != nullptr ? t->time : NOTIME;
  }
};

#endif
