// A fixture for the parallel build: the fake disk and a starter that
// records the commands and ends them in the order a test chooses.
#ifndef MK392_JOBS_TESTING_H
#define MK392_JOBS_TESTING_H

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "jobs.h"
#include "mainflow_testing.h"

/// Starts nothing: each command is noted as running, and `wait` ends the
/// one the test picks. A command "build NAME" or "fail NAME" writes NAME
/// on the fake disk as it starts (a half-made target) and again when it
/// ends with 0; "fail NAME" ends with 1. Each command writes
/// "out: LINE" to its standard output and "err: LINE" to its standard
/// error, so that the blocks show what each wrote; "partial NAME" ends
/// neither of them with a newline.
struct fakestarter : jobstarter {
  struct child {
    int pid;
    std::string line;
  };
  fakedisk* fs = nullptr;
  std::vector<child> running;
  std::vector<std::string> log;  ///< "start LINE" and "end LINE", in order
  int nextpid = 100;
  /// Which running command ends next (an index into `running`); the oldest
  /// unless a test says otherwise.
  std::function<std::size_t(const std::vector<child>&)> pick;
  std::map<std::string, int> statuses;  ///< lines that end with a status other than 0

  bool start(const std::vector<std::string>& argv, const host::childstreams& streams, int& pid, int&) override {
    std::string line;
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    pid = nextpid++;
    running.push_back({pid, line});
    log.push_back("start " + line);
    if (argv.size() == 2 && (argv[0] == "build" || argv[0] == "fail")) fs->create(argv[1], fs->tick());
    const char* end = argv[0] == "partial" ? "" : "\n";
    host::appendto(streams.out, "out: " + line + end);
    host::appendto(streams.err, "err: " + line + end);
    return true;
  }
  bool wait(int& pid, host::childstatus& st) override {
    if (running.empty()) return false;
    std::size_t i = pick ? pick(running) : 0;
    child c = running[i];
    running.erase(running.begin() + static_cast<long>(i));
    pid = c.pid;
    st = host::childstatus{};
    st.started = true;
    st.status = c.line.rfind("fail ", 0) == 0 ? 1 : 0;
    if (statuses.count(c.line)) st.status = statuses[c.line];
    if (st.status == 0 && c.line.rfind("build ", 0) == 0) fs->create(c.line.substr(6), fs->tick());
    log.push_back("end " + c.line);
    return true;
  }
};

class jobstest : public enginetest {
 protected:
  fakestarter starter;
  void SetUp() override {
    enginetest::SetUp();
    setcommandrunner(fresh->run, nullptr);
    starter = fakestarter{};
    starter.fs = &fs;
    fresh->run.starter = &starter;
    fresh->run.opts.jobs = 2;
  }
  void TearDown() override {
    enginetest::TearDown();
    if (!subdir.empty()) {
      std::remove((subdir + "/sub.mk").c_str());
      ::rmdir(subdir.c_str());
      subdir.clear();
    }
  }
  outcome build(const std::vector<std::string>& goals) {
    return runcaptured(fresh->run, [&] { makegoals(fresh->run, goals); });
  }
  /// Reads a makefile whose target ta runs a nested make of s1 and s2
  /// between its commands "build ta0" and "build ta", while tb runs beside
  /// it; "build ta0" ends first. The nested makefile is sub.mk in a
  /// directory of its own, removed after the test; its name is returned.
  std::string readnested() {
    char dir[] = "/tmp/jobs_test.XXXXXX";
    if (::mkdtemp(dir) == nullptr) return std::string();
    subdir = dir;
    const std::string sub = subdir + "/sub.mk";
    if (std::FILE* f = std::fopen(sub.c_str(), "w")) {
      std::fputs("inner : s1 s2\ns1 s2 :\n\tbuild $@\n", f);
      std::fclose(f);
    }
    read("all : ta tb\nta :\n\tbuild ta0\n\tmk392 -r -f " + sub +
         " inner\n\tbuild ta\ntb :\n\tbuild tb\n");
    fresh->run.opts.makeprog = "mk392";
    starter.pick = first("build ta0");
    return sub;
  }
  std::string subdir;
  /// The index of the running command whose line is `line`.
  static std::function<std::size_t(const std::vector<fakestarter::child>&)> first(
      const std::string& line) {
    return [line](const std::vector<fakestarter::child>& r) {
      for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].line == line) return i;
      return std::size_t{0};
    };
  }
};

#endif
