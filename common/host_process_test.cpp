#include "host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

/// A fresh directory for each test, removed afterwards; PATH is restored.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/host_process_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    haspath = host::getenv("PATH", path);
  }
  void TearDown() override {
    if (haspath) host::setenv("PATH", path);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  /// Writes an executable (or not) file under the test directory.
  void script(const std::string& name, const std::string& text, mode_t mode = 0755) {
    std::string p = file(name);
    std::string parent = p.substr(0, p.rfind('/'));
    ::mkdir(parent.c_str(), 0755);
    std::ofstream(p) << text;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
  }
  static std::string contents(const std::string& name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir;
  std::string path;
  bool haspath = false;
};

TEST_F(ProcessTest, RunprogramGivesExitStatusAndKeepsArguments) {
  host::childstatus s = host::runprogram({"sh", "-c", "exit 7"});
  EXPECT_TRUE(s.started);
  EXPECT_EQ(s.status, 7);
  EXPECT_EQ(s.signal, 0);
  EXPECT_FALSE(s.bysigint);

  s = host::runprogram({"sh", "-c", "test \"$1|$2\" = 'a b|'", "sh", "a b", ""});
  EXPECT_TRUE(s.started);
  EXPECT_EQ(s.status, 0);
}

TEST_F(ProcessTest, ProgramThatCannotStartReportsErrno) {
  host::childstatus s = host::runprogram({"no-such-program-392"});
  EXPECT_FALSE(s.started);
  EXPECT_EQ(s.err, ENOENT);
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(host::errortext(s.err), "No such file or directory");

  s = host::runprogram({file("missing")});
  EXPECT_FALSE(s.started);
  EXPECT_EQ(s.err, ENOENT);

  ASSERT_TRUE(host::createempty(file("plain")));
  s = host::runprogram({file("plain")});
  EXPECT_FALSE(s.started);
  EXPECT_EQ(s.err, EACCES);

  s = host::runprogram({""});
  EXPECT_FALSE(s.started);
  EXPECT_EQ(s.err, ENOENT);
}

TEST_F(ProcessTest, ChildEndedBySignalIsNoSuccess) {
  if (host::ignoredatstart(SIGINT)) GTEST_SKIP() << "started with SIGINT ignored";
  host::childstatus s = host::runprogram({"sh", "-c", "kill -INT $$; exit 0"});
  EXPECT_TRUE(s.started);
  EXPECT_TRUE(s.bysigint);
  EXPECT_EQ(s.signal, SIGINT);
  EXPECT_EQ(s.status, 128 + SIGINT);

  s = host::runshell("kill -TERM $$; exit 0");
  EXPECT_TRUE(s.started);
  EXPECT_FALSE(s.bysigint);
  EXPECT_EQ(s.signal, SIGTERM);
  EXPECT_EQ(s.status, 128 + SIGTERM);
}

TEST_F(ProcessTest, RunshellUsesTheShell) {
  EXPECT_EQ(host::runshell("exit 4").status, 4);
  host::childstatus s = host::runshell("echo one two > '" + file("out") + "'");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(contents(file("out")), "one two\n");
}

/// The search follows execvp: PATH in order, an element without the file
/// or with a file that may not run is passed over, a file without a "#!"
/// line runs through the shell. What was found stays found only while
/// PATH keeps its value and the file is there.
TEST_F(ProcessTest, ProgramSearchFollowsPathAndNoticesChanges) {
  script("a/prog392", "#!/bin/sh\nexit 11\n");
  script("b/prog392", "#!/bin/sh\nexit 12\n");
  script("c/prog392", "#!/bin/sh\nexit 13\n", 0644);
  script("d/prog392", "exit 14\n");  // no "#!": run by the shell
  ASSERT_EQ(::mkdir(file("e").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(file("e/prog392").c_str(), 0755), 0);  // a directory

  struct row {
    std::string path;
    int status;  ///< -1: not started
    int err;
  };
  const row rows[] = {
      {file("a") + ":" + file("b"), 11, 0},
      {file("b") + ":" + file("a"), 12, 0},
      {file("a") + ":" + file("b"), 11, 0},
      {file("x") + ":" + file("c") + ":" + file("b"), 12, 0},
      {file("c"), -1, EACCES},
      {file("e"), -1, EACCES},
      {file("e") + ":" + file("d"), 14, 0},
      {file("x"), -1, ENOENT},
  };
  /// The file the start runs, as programfile names it beforehand.
  auto runs = [&](int status) -> std::string {
    switch (status) {
      case 11: return file("a/prog392");
      case 12: return file("b/prog392");
      case 14: return file("d/prog392");
      default: return std::string();
    }
  };
  for (const row& r : rows) {
    ASSERT_TRUE(host::setenv("PATH", r.path));
    EXPECT_EQ(host::programfile("prog392"), runs(r.status)) << r.path;
    host::childstatus s = host::runprogram({"prog392"});
    EXPECT_EQ(s.started, r.status != -1) << r.path;
    EXPECT_EQ(s.status, r.status) << r.path;
    if (r.status == -1) {
      EXPECT_EQ(s.err, r.err) << r.path;
    }
  }

  /// The file found first goes away: the next one is found.
  ASSERT_TRUE(host::setenv("PATH", file("a") + ":" + file("b")));
  EXPECT_EQ(host::runprogram({"prog392"}).status, 11);
  ASSERT_TRUE(host::remove(file("a/prog392")));
  EXPECT_EQ(host::programfile("prog392"), file("b/prog392"));
  EXPECT_EQ(host::runprogram({"prog392"}).status, 12);
  EXPECT_EQ(host::programfile(file("d/prog392")), file("d/prog392"));
  EXPECT_EQ(host::programfile(file("c/prog392")), "");
}

TEST_F(ProcessTest, StreamsGoWhereTheyAreSent) {
  int out = ::open(file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int in = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(out, 0);
  host::childstreams streams;
  streams.in = in;
  streams.out = out;
  streams.err = out;
  host::child c;
  int err = 0;
  ASSERT_TRUE(host::startprogram({"sh", "-c", "echo to-out; echo to-err >&2; cat"}, streams, c, err));
  ::close(out);
  ::close(in);
  host::childstatus s = host::waitchild(c);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(contents(file("out")), "to-out\nto-err\n");
}

TEST_F(ProcessTest, WaitanychildReportsEachChildOnce) {
  host::child a, b;
  int err = 0;
  ASSERT_TRUE(host::startprogram({"sh", "-c", "exit 3"}, {}, a, err));
  ASSERT_TRUE(host::startprogram({"sh", "-c", "exit 4"}, {}, b, err));
  int seen = 0;
  for (int i = 0; i < 2; ++i) {
    host::child c;
    host::childstatus s;
    ASSERT_TRUE(host::waitanychild(c, s));
    if (c.pid == a.pid) {
      EXPECT_EQ(s.status, 3);
      seen |= 1;
    } else {
      EXPECT_EQ(c.pid, b.pid);
      EXPECT_EQ(s.status, 4);
      seen |= 2;
    }
  }
  EXPECT_EQ(seen, 3);
  host::child none;
  host::childstatus s;
  EXPECT_FALSE(host::waitanychild(none, s));
}

/// The parent of a process, from /proc; 0 when it is gone.
int parentof(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string::size_type close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 1));
  std::string state;
  int ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

/// A process that a command left behind comes to this process once the
/// command has ended (on Linux), and is reaped by the waits without ever
/// being reported as a command: the second command ends only once the
/// first one's background process is gone for good (reaped), and then the
/// waits report exactly the two commands. Both ways of waiting.
TEST_F(ProcessTest, ProcessesLeftBehindAreReapedNeverReported) {
  const std::string left = file("left.pid"), go = file("go");
  const std::string leaves = "sh -c 'while [ ! -e " + go + " ]; do sleep 0.01; done' & echo $! > " + left;
  const std::string waits = "while [ ! -s " + left + " ]; do sleep 0.01; done; while kill -0 $(cat " +
                            left + ") 2>/dev/null; do sleep 0.01; done; exit 5";
  for (bool any : {false, true}) {
    host::remove(left);
    host::remove(go);
    host::child first, second;
    int err = 0;
    ASSERT_TRUE(host::startprogram({"sh", "-c", leaves}, {}, first, err));
    host::childstatus s;
    if (any) {
      host::child c;
      ASSERT_TRUE(host::waitanychild(c, s));
      EXPECT_EQ(c.pid, first.pid);
    } else {
      s = host::waitchild(first);
    }
    EXPECT_EQ(s.status, 0);
    const int pid = std::atoi(contents(left).c_str());
    ASSERT_GT(pid, 0);
#ifdef __linux__
    EXPECT_EQ(parentof(pid), ::getpid()) << "adopted";
#endif
    ASSERT_TRUE(host::startprogram({"sh", "-c", waits}, {}, second, err));
    ASSERT_TRUE(host::createempty(go));
    if (any) {
      host::child c;
      ASSERT_TRUE(host::waitanychild(c, s));
      EXPECT_EQ(c.pid, second.pid);
      EXPECT_FALSE(host::waitanychild(c, s));
    } else {
      s = host::waitchild(second);
    }
    EXPECT_EQ(s.status, 5);
    int wstatus = 0;
    EXPECT_EQ(::waitpid(pid, &wstatus, WNOHANG), -1) << "reaped";
  }
}

/// The stop signals run in a child process of the test: once one has been
/// caught, every later child of that process is given it.
using ProcessDeathTest = ProcessTest;

TEST_F(ProcessDeathTest, StopSignalSentToUsReachesTheChildAndWhatItStarted) {
  const std::string marker = file("grandchild");
  EXPECT_EXIT(
      {
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);  // no terminal: the child leads a group of its own
        static volatile std::sig_atomic_t caught = 0;
        host::catchstops([](int sig) { caught = sig; });
        host::child c;
        int err = 0;
        /// The shell starts a grandchild and waits; the grandchild would
        /// write the marker if it outlived the signal.
        if (!host::startprogram({"sh", "-c", "(sleep 5; touch '" + marker + "') & wait"}, {}, c, err))
          std::_Exit(10);
        ::usleep(100000);
        ::kill(::getpid(), SIGTERM);
        host::childstatus s = host::waitchild(c);
        if (caught != SIGTERM) std::_Exit(11);
        if (s.signal != SIGTERM) std::_Exit(12);
        /// A child started after the signal is given it at once.
        host::childstatus later = host::runprogram({"sleep", "5"});
        std::_Exit(later.signal == SIGTERM ? 0 : 13);
      },
      ::testing::ExitedWithCode(0), "");
  ::usleep(200000);
  EXPECT_FALSE(host::exists(marker));
}

/// After a stop signal, what a command left in its process group is ended
/// once the command has ended: a shell's background job ignores SIGINT
/// (SIGTERM ends it), one that ignores SIGTERM too is killed. The
/// command's own status is kept.
TEST_F(ProcessDeathTest, AfterAStopSignalWhatACommandLeftIsEnded) {
  const std::string left = file("left.pid");
  struct row {
    const char* job;
    int sig;
  };
  const char* const deaf = "(trap '' TERM; exec sleep 30)";
  const row rows[] = {{"sleep 30", SIGINT}, {deaf, SIGINT}, {deaf, SIGTERM}};
  for (const row& r : rows) {
    host::remove(left);
    const std::string line = std::string(r.job) + " & echo $! > " + left + "; wait";
    EXPECT_EXIT(
        {
          int devnull = ::open("/dev/null", O_RDONLY);
          ::dup2(devnull, 0);
          host::catchstops([](int) {});
          host::child c;
          int err = 0;
          if (!host::startprogram({"sh", "-c", line}, {}, c, err)) std::_Exit(10);
          while (contents(left).empty()) ::usleep(10000);
          const int pid = std::atoi(contents(left).c_str());
          ::kill(::getpid(), r.sig);
          host::childstatus s = host::waitchild(c);
          if (s.signal != r.sig) std::_Exit(11);
          /// Gone and reaped: no such process any more.
          std::_Exit(::kill(pid, 0) != 0 && errno == ESRCH ? 0 : 12);
        },
        ::testing::ExitedWithCode(0), "")
        << r.job << ", signal " << r.sig;
  }
}

/// What commands that ended before a stop signal left running is ended
/// once the signal has come, not before: a background job in the command's
/// group and what it started. A daemon (a session of its own) is left
/// alone. 0 when all is well.
int leftoversend(const std::string& dir) {
  const std::string line = "cd '" + dir + "'; (sleep 30 & echo $! > grandchild; wait) & echo $! > job; "
                           "setsid sleep 30 & echo $! > daemon";
  if (host::runprogram({"sh", "-c", line}).status != 0) return 10;
  /// The background job writes its own file when it gets to it.
  auto pidof = [&](const char* name) {
    int pid = 0;
    for (int i = 0; i < 500 && pid == 0; ++i) {
      std::ifstream in(dir + "/" + name);
      if (!(in >> pid)) ::usleep(10000);
    }
    return pid;
  };
  auto gone = [](int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; };
  const int job = pidof("job"), grandchild = pidof("grandchild"), daemon = pidof("daemon");
  if (job <= 0 || grandchild <= 0 || daemon <= 0) return 11;
  for (int i = 0; i < 500 && ::getsid(daemon) != daemon; ++i) ::usleep(10000);
  host::endleftovers();
  if (gone(job) || gone(grandchild)) return 12;
  host::catchstops([](int) {});
  ::kill(::getpid(), SIGINT);
  host::endleftovers();
  const bool ended = gone(job) && gone(grandchild);
  const bool daemonlives = !gone(daemon);
  ::kill(daemon, SIGKILL);
  if (!ended) return 13;
  return daemonlives ? 0 : 14;
}

TEST_F(ProcessDeathTest, WhatEndedCommandsLeftEndsWithAStopSignal) {
  EXPECT_EXIT(
      {
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        std::_Exit(leftoversend(dir));
      },
      ::testing::ExitedWithCode(0), "");
}

/// A parent that ignores SIGCHLD (the disposition is inherited across
/// exec) would have the children's statuses thrown away: every wait would
/// fail, and a wait for any child would never end. 0 when all is well.
int statuseswithsigchldignored() {
  ::signal(SIGCHLD, SIG_IGN);
  if (host::runprogram({"sh", "-c", "exit 3"}).status != 3) return 10;
  host::child a;
  host::child b;
  int err = 0;
  if (!host::startprogram({"sh", "-c", "exit 4"}, {}, a, err)) return 11;
  if (!host::startprogram({"sh", "-c", "exit 5"}, {}, b, err)) return 11;
  int sum = 0;
  for (int i = 0; i < 2; ++i) {
    host::child c;
    host::childstatus s;
    if (!host::waitanychild(c, s)) return 12;
    sum += s.status;
  }
  return sum == 9 ? 0 : 13;
}

TEST_F(ProcessDeathTest, ChildStatusesAreReadWhenSIGCHLDWasIgnored) {
  EXPECT_EXIT(std::_Exit(statuseswithsigchldignored()), ::testing::ExitedWithCode(0), "");
}

/// A copy of the process is a child like a started program: its end makes
/// childendfd readable and endedchild reaps it, with its status, once.
/// In the copy none of the original's children runs, it starts and waits
/// for programs of its own, and a stop signal caught by the original
/// reaches it. 0 when all is well.
volatile std::sig_atomic_t copystopped = 0;

int copiesarechildren() {
  const int ended = host::childendfd();
  if (ended < 0 || host::childendfd() != ended) return 10;
  host::child program, copy, c;
  host::childstatus s;
  int err = 0;
  if (!host::startprogram({"sleep", "5"}, {}, program, err)) return 11;
  if (!host::forkcopy(copy, err)) return 12;
  if (copy.pid == 0) {
    if (host::waitanychild(c, s) || host::endedchild(c, s)) host::exitnow(20);
    if (host::runprogram({"sh", "-c", "exit 3"}).status != 3) host::exitnow(21);
    host::exitnow(7);
  }
  /// Nothing has ended yet that is not the copy's.
  while (!host::endedchild(c, s)) {
    if (host::waitreadable({ended}) != 0) return 13;
  }
  if (c.pid != copy.pid || s.status != 7) return 14;

  host::catchstops([](int) { copystopped = 1; });
  if (!host::forkcopy(copy, err)) return 15;
  if (copy.pid == 0) {
    while (copystopped == 0) ::pause();
    host::exitnow(8);
  }
  ::kill(::getpid(), SIGTERM);
  s = host::waitchild(copy);
  if (s.status != 8) return 16;
  s = host::waitchild(program);
  if (s.signal != SIGTERM) return 17;
  if (host::endedchild(c, s)) return 18;
  return 0;
}

TEST_F(ProcessDeathTest, ACopyOfTheProcessIsAChildToo) {
  EXPECT_EXIT(
      {
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        std::_Exit(copiesarechildren());
      },
      ::testing::ExitedWithCode(0), "");
}

/// A copy of the process is sent SIGTERM when the original ends before it,
/// killed with SIGKILL: it stops as on a stop signal sent to it. 0 when
/// all is well.
volatile std::sig_atomic_t orphanstopped = 0;

int copyendswithoriginal(const std::string& told) {
  const pid_t original = ::fork();
  if (original == 0) {
    host::child copy;
    int err = 0;
    if (!host::forkcopy(copy, err)) ::_exit(10);
    if (copy.pid == 0) {
      host::catchstops([](int sig) { orphanstopped = sig; });
      std::ofstream(told + ".ready") << "ready";
      while (orphanstopped == 0) ::pause();
      std::ofstream(told) << (orphanstopped == SIGTERM ? "SIGTERM" : "other");
      host::exitnow(0);
    }
    ::pause();
    ::_exit(11);
  }
  for (int i = 0; i < 500 && !host::exists(told + ".ready"); ++i) ::usleep(10000);
  ::kill(original, SIGKILL);
  int st = 0;
  ::waitpid(original, &st, 0);
  for (int i = 0; i < 500 && !host::exists(told); ++i) ::usleep(10000);
  std::ifstream in(told);
  std::string what;
  in >> what;
  return what == "SIGTERM" ? 0 : 12;
}

TEST_F(ProcessDeathTest, ACopyEndsWithItsOriginal) {
  const std::string told = file("told");
  EXPECT_EXIT(std::_Exit(copyendswithoriginal(told)), ::testing::ExitedWithCode(0), "");
}

/// waitreadable tells which descriptor can be read, or was closed at its
/// other end.
TEST_F(ProcessTest, WaitreadableTellsWhichOne) {
  int a[2], b[2];
  ASSERT_EQ(::pipe(a), 0);
  ASSERT_EQ(::pipe(b), 0);
  ASSERT_EQ(::write(b[1], "x", 1), 1);
  EXPECT_EQ(host::waitreadable({a[0], b[0]}), 1u);
  ::close(a[1]);
  EXPECT_EQ(host::waitreadable({a[0]}), 0u);
  for (int fd : {a[0], b[0], b[1]}) ::close(fd);
}

TEST_F(ProcessTest, ChildLeadsItsOwnGroupWithoutATerminal) {
  if (::isatty(0)) GTEST_SKIP() << "standard input is a terminal";
  host::childstatus s = host::runshell("set -- $(cat /proc/$$/stat); test \"$5\" = $$");
  EXPECT_EQ(s.status, 0);
}

}  // namespace
