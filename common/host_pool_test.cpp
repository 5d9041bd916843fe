// File times asked on the pool of threads.
#include "host.h"

#include <pthread.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

volatile std::sig_atomic_t nostop = 0;

/// Waits, at most a generous while, until `done` says so (never a hang).
template <class F>
void waitfor(F done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/// Who asked about what: a stand-in for the file system that answers each
/// name with its number and records the threads that asked and whether
/// they held every signal back.
struct recorder {
  std::mutex m;
  std::vector<std::string> asked;
  std::set<pthread_t> threads;
  int unblocked = 0;
  pthread_t caller = pthread_self();
  /// When set, each question waits until two threads have asked, so the
  /// work is really shared.
  bool share = false;

  static host::filetime_t ask(void* job, const char* name) {
    recorder& r = *static_cast<recorder*>(job);
    auto threads = [&] {
      std::lock_guard<std::mutex> lock(r.m);
      return r.threads.size();
    };
    {
      std::lock_guard<std::mutex> lock(r.m);
      r.asked.push_back(name);
      const pthread_t self = pthread_self();
      r.threads.insert(self);
      if (!pthread_equal(self, r.caller)) {
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGCHLD})
          if (!sigismember(&mask, sig)) ++r.unblocked;
      }
    }
    if (r.share) waitfor([&] { return threads() >= 2; });
    return static_cast<host::filetime_t>(std::atoi(name));
  }
};

std::vector<std::string> numbers(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(std::to_string(i));
  return v;
}

TEST(TimequeueTest, PoolSizeIsTheProcessorsAtMostSixteen) {
  EXPECT_GE(host::poolsize(), 1);
  EXPECT_LE(host::poolsize(), 16);
  EXPECT_LE(host::poolsize(), std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(TimequeueTest, EveryNameOnceOnThreadsThatBlockEverySignal) {
  sigset_t before, after;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  const std::vector<std::string> names = numbers(3000);
  for (int threads : {1, 4, 100}) {
    SCOPED_TRACE(threads);
    const std::size_t most = static_cast<std::size_t>(std::min(threads, host::poolsize()));
    recorder r;
    r.share = most > 1;
    host::timequeue q(threads, 100, nostop, recorder::ask, &r);
    for (const std::string& n : names) q.add(n.c_str());
    EXPECT_EQ(q.size(), names.size());
    ASSERT_TRUE(q.finish());
    for (std::size_t k = 0; k < names.size(); ++k) ASSERT_EQ(q.time(k), static_cast<int>(k));
    std::vector<std::string> asked = r.asked;
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> all = names;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(asked, all);
    EXPECT_EQ(r.unblocked, 0);
    EXPECT_LE(r.threads.size(), most);
    if (most > 1) {
      EXPECT_GT(r.threads.size(), 1u);
    } else {
      EXPECT_EQ(r.threads, std::set<pthread_t>{pthread_self()});
    }
  }
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
    EXPECT_EQ(sigismember(&before, sig), sigismember(&after, sig)) << sig;
}

TEST(TimequeueTest, AShortBatchStartsNoThread) {
  for (int n : {0, 1, 99}) {
    SCOPED_TRACE(n);
    recorder r;
    host::timequeue q(8, 100, nostop, recorder::ask, &r);
    const std::vector<std::string> names = numbers(n);
    for (const std::string& name : names) q.add(name.c_str());
    /// Nothing is asked before finish when no thread was started.
    EXPECT_TRUE(r.asked.empty());
    ASSERT_TRUE(q.finish());
    EXPECT_EQ(r.asked, names);  // in order, on the calling thread
    if (n > 0) {
      EXPECT_EQ(r.threads, std::set<pthread_t>{pthread_self()});
    }
    EXPECT_TRUE(q.finish());  // a second finish changes nothing
  }
}

TEST(TimequeueTest, ThreadsAskWhileNamesComeIn) {
  if (host::poolsize() < 2) GTEST_SKIP() << "one processor";
  recorder r;
  host::timequeue q(2, 10, nostop, recorder::ask, &r);
  const std::vector<std::string> names = numbers(1000);
  for (const std::string& n : names) q.add(n.c_str());
  /// The first blocks are asked about before finish.
  waitfor([&] {
    std::lock_guard<std::mutex> lock(r.m);
    return !r.asked.empty();
  });
  {
    std::lock_guard<std::mutex> lock(r.m);
    EXPECT_FALSE(r.asked.empty());
    EXPECT_EQ(r.threads.count(pthread_self()), 0u);
  }
  EXPECT_TRUE(q.finish());
  EXPECT_EQ(r.asked.size(), names.size());
}

TEST(TimequeueTest, EndingWithoutFinishAsksNothingMore) {
  recorder r;
  const std::vector<std::string> names = numbers(5000);
  {
    host::timequeue q(4, 10, nostop, recorder::ask, &r);
    for (const std::string& n : names) q.add(n.c_str());
  }
  std::lock_guard<std::mutex> lock(r.m);
  EXPECT_LT(r.asked.size(), names.size());  // the last block is never asked about
}

// ---- The pool between queues ------------------------------------------------------

/// Answers each name with its number and notes the thread that asked;
/// the name "0", in the first block, which a thread takes, is slow, so a
/// helper is still asking when the caller has run out of blocks.
host::filetime_t slowfirst(void* job, const char* name) {
  auto& r = *static_cast<recorder*>(job);
  {
    std::lock_guard<std::mutex> lock(r.m);
    r.threads.insert(pthread_self());
  }
  const int n = std::atoi(name);
  if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return n;
}

/// Runs queues of the given sizes one after another; true when every
/// time came back and, given processors to spare, other threads helped.
bool queuesinarow(std::initializer_list<int> sizes) {
  bool all = true;
  recorder r;
  for (int n : sizes) {
    const std::vector<std::string> names = numbers(n);
    host::timequeue q(16, 10, nostop, slowfirst, &r);
    for (const std::string& name : names) q.add(name.c_str());
    all = q.finish() && all;
    for (std::size_t k = 0; k < names.size(); ++k) all = all && q.time(k) == static_cast<int>(k);
  }
  return all && (host::poolsize() < 2 || r.threads.size() > 1);
}

TEST(TimequeueTest, QueuesInARowShareThePoolAndAForkedCopyMakesItsOwn) {
  /// Fewer threads than the pool has, more, none, and the caller left to
  /// wait for the last helper each time.
  EXPECT_TRUE(queuesinarow({3000, 40, 5, 6000, 3000, 300, 1, 3000}));
  /// A copy made by fork, while the parent's threads wait for the next
  /// queue, makes threads of its own (or it would wait for ever).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    ::_exit(queuesinarow({3000, 6000, 40}) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(queuesinarow({3000}));  // the parent's pool is as it was
}

// ---- Stopping ------------------------------------------------------------------

volatile std::sig_atomic_t stopflag = 0;
/// What the other threads look at (the stop flag is the caller's).
std::atomic<bool> handled{false};
pthread_t handledon;

/// The calling thread has asked about a name since the signal was handled:
/// by then it has told the other threads.
std::atomic<bool> callerwenton{false};

void onterm(int) {
  handledon = pthread_self();
  stopflag = 1;
  handled = true;
}

/// The tenth name sends SIGTERM to the process; it and every later name
/// wait until the signal has been handled, and on the other threads until
/// the calling thread has gone on (or has no name left to go on with).
host::filetime_t sendstop(void* job, const char* name) {
  auto& asked = *static_cast<std::atomic<int>*>(job);
  ++asked;
  const int n = std::atoi(name);
  if (n == 10) ::kill(::getpid(), SIGTERM);
  if (n >= 10) waitfor([] { return handled.load(); });
  if (pthread_equal(pthread_self(), handledon)) {
    callerwenton = handled.load();
  } else if (n >= 10 && !callerwenton) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!callerwenton && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    callerwenton = true;
  }
  return n;
}

TEST(TimequeueTest, AStopSignalReachesTheCallerAndEndsTheAsking) {
  struct sigaction sa {}, old {};
  sa.sa_handler = onterm;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &sa, &old), 0);
  const std::vector<std::string> names = numbers(5000);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    stopflag = 0;
    handled = false;
    callerwenton = false;
    handledon = pthread_t{};
    std::atomic<int> asked{0};
    host::timequeue q(threads, 10, stopflag, sendstop, &asked);
    for (const std::string& n : names) q.add(n.c_str());
    EXPECT_FALSE(q.finish());
    EXPECT_TRUE(stopflag);
    EXPECT_TRUE(pthread_equal(handledon, pthread_self()));
    /// Each thread finishes the block it is in, then asks nothing more.
    EXPECT_LT(asked, static_cast<int>(names.size()));
  }
  sigaction(SIGTERM, &old, nullptr);
}

// ---- File times ------------------------------------------------------------------

TEST(TimequeueTest, FileTimesAreWhatMtimeGives) {
  char tmpl[] = "/tmp/host_pool_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    std::string name = dir + "/f" + std::to_string(i);
    if (i % 3 != 0) {
      std::ofstream(name).put('x');
      /// Nanoseconds too: each file's whole time comes back.
      const struct timespec ts[2] = {{1000000 + i, i}, {1000000 + i, i}};
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), ts, 0), 0);
    }
    /// Some below a file: not a directory.
    names.push_back(i % 100 == 5 ? name + "/below" : name);
  }
  names.push_back(dir);
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    host::timequeue q(threads, 100, nostop);
    for (const std::string& n : names) q.add(n.c_str());
    ASSERT_TRUE(q.finish());
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_EQ(q.time(i), host::mtime(names[i])) << names[i];
    EXPECT_EQ(q.time(1), 1000001 * host::onesecond + 1);
    EXPECT_EQ(q.time(0), host::NOTIME);
  }
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
