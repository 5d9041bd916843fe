#include "jobserver.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host.h"
#include "progexit.h"

namespace {

using host::jobserver;
using host::jobserverauth;

volatile std::sig_atomic_t nostop = 0;

/// The bytes a pipe holds now.
int inpipe(int fd) {
  int n = -1;
  if (::ioctl(fd, FIONREAD, &n) != 0) return -1;
  return n;
}

/// The read descriptor of an authword().
int readside(const jobserver& js) { return host::parsejobserverword(js.authword()).readfd; }

/// A fresh directory as TMPDIR for each test; TMPDIR and MAKEFLAGS are
/// restored afterwards.
class JobserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/jobserver_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    hadtmpdir = host::getenv("TMPDIR", tmpdir);
    hadmakeflags = host::getenv("MAKEFLAGS", makeflags);
    ASSERT_TRUE(host::setenv("TMPDIR", dir));
  }
  void TearDown() override {
    if (hadtmpdir)
      host::setenv("TMPDIR", tmpdir);
    else
      host::unsetenv("TMPDIR");
    if (hadmakeflags)
      host::setenv("MAKEFLAGS", makeflags);
    else
      host::unsetenv("MAKEFLAGS");
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  static std::string contents(const std::string& name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::unique_ptr<jobserver> serve(int jobs) {
    std::string error;
    std::unique_ptr<jobserver> js = jobserver::serve(jobs, error);
    EXPECT_NE(js, nullptr) << error;
    EXPECT_EQ(error, "");
    return js;
  }
  static std::unique_ptr<jobserver> join(const std::string& word) {
    std::string error;
    std::unique_ptr<jobserver> js = jobserver::join(word, error);
    EXPECT_NE(js, nullptr) << word << ": " << error;
    return js;
  }
  std::string dir;
  std::string tmpdir, makeflags;
  bool hadtmpdir = false, hadmakeflags = false;
};

TEST(JobserverWord, EachFormIsRead) {
  struct row {
    const char* word;
    jobserverauth::kind form;
    int r, w;
    const char* path;
  };
  const row rows[] = {
      {"--jobserver-auth=3,4", jobserverauth::pipe, 3, 4, ""},
      {"--jobserver-fds=5,6", jobserverauth::pipe, 5, 6, ""},
      {"--jobserver-auth=fifo:/tmp/GMfifo12", jobserverauth::fifo, -1, -1, "/tmp/GMfifo12"},
      {"--jobserver-auth=fifo:/a b:c", jobserverauth::fifo, -1, -1, "/a b:c"},
      {"7,8", jobserverauth::pipe, 7, 8, ""},
      {"fifo:/x", jobserverauth::fifo, -1, -1, "/x"},
      {"--jobserver-auth=-2,-2", jobserverauth::disabled, -2, -2, ""},
      {"--jobserver-auth=3,-1", jobserverauth::disabled, 3, -1, ""},
      {"-1,4", jobserverauth::disabled, -1, 4, ""},
      {"", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=fifo:", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-fds=fifo:/x", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=3", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=3,4x", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=,4", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=99999999999,4", jobserverauth::invalid, -1, -1, ""},
      {"--jobserver-auth=gmake_semaphore_1", jobserverauth::invalid, -1, -1, ""},
      {"--jobs=3,4", jobserverauth::invalid, -1, -1, ""},
  };
  for (const row& r : rows) {
    const jobserverauth a = host::parsejobserverword(r.word);
    EXPECT_EQ(a.form, r.form) << r.word;
    if (r.form == jobserverauth::pipe || r.form == jobserverauth::disabled) {
      EXPECT_EQ(a.readfd, r.r) << r.word;
      EXPECT_EQ(a.writefd, r.w) << r.word;
    }
    EXPECT_EQ(a.path, r.path) << r.word;
  }
}

/// A server of 3 tokens: a client joined through any word takes exactly
/// those 3, and the pipe holds them again once they are given back.
TEST_F(JobserverTest, ClientOnEachWordTakesTheServersTokens) {
  std::unique_ptr<jobserver> server = serve(4);
  ASSERT_NE(server, nullptr);
  ASSERT_NE(server->fifopath(), "");
  const jobserverauth a = host::parsejobserverword(server->authword());
  ASSERT_EQ(a.form, jobserverauth::pipe);
  const std::string pair = std::to_string(a.readfd) + "," + std::to_string(a.writefd);
  EXPECT_EQ(server->fifoword(), "--jobserver-auth=fifo:" + server->fifopath());
  EXPECT_EQ(inpipe(a.readfd), 3);

  const std::string words[] = {server->authword(), server->fifoword(), "--jobserver-fds=" + pair,
                               pair, "fifo:" + server->fifopath()};
  for (const std::string& word : words) {
    std::unique_ptr<jobserver> client = join(word);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->slots(), 1) << word;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(client->trytake()) << word;
    EXPECT_FALSE(client->trytake()) << word;
    EXPECT_EQ(client->tokens(), 3) << word;
    EXPECT_EQ(client->slots(), 4) << word;
    EXPECT_EQ(inpipe(a.readfd), 0) << word;
    EXPECT_FALSE(server->trytake()) << word;
    /// Two jobs need one token beside the implicit slot.
    client->fit(2);
    EXPECT_EQ(client->slots(), 2) << word;
    EXPECT_EQ(inpipe(a.readfd), 2) << word;
    client->fit(0);
    EXPECT_EQ(client->slots(), 1) << word;
    EXPECT_EQ(inpipe(a.readfd), 3) << word;
    /// The destructor gives back what is still held.
    EXPECT_TRUE(client->trytake()) << word;
    client.reset();
    EXPECT_EQ(inpipe(a.readfd), 3) << word;
  }

  /// The server takes from the same pipe: what it holds no client gets.
  EXPECT_TRUE(server->trytake());
  std::unique_ptr<jobserver> client = join(server->fifoword());
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->trytake());
  EXPECT_TRUE(client->trytake());
  EXPECT_FALSE(client->trytake());
}

/// A program that inherited no descriptor reaches the same tokens through
/// the fifo's name, as GNU make 4.4 and ninja do.
TEST_F(JobserverTest, TheFifoNeedsNoInheritedDescriptor) {
  std::unique_ptr<jobserver> server = serve(4);
  ASSERT_NE(server, nullptr);
  const int fd = readside(*server);
  const std::string fifo = "'" + server->fifopath() + "'";
  EXPECT_EQ(host::runshell("head -c 2 " + fifo + " > '" + file("taken") + "'").status, 0);
  EXPECT_EQ(contents(file("taken")), "++");
  EXPECT_EQ(inpipe(fd), 1);
  EXPECT_EQ(host::runshell("printf ++ > " + fifo).status, 0);
  EXPECT_EQ(inpipe(fd), 3);
}

TEST_F(JobserverTest, TokensGoBackOnEveryWayOut) {
  std::unique_ptr<jobserver> server = serve(4);
  ASSERT_NE(server, nullptr);
  const int fd = readside(*server);
  try {
    std::unique_ptr<jobserver> client = join(server->authword());
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->trytake());
    ASSERT_TRUE(client->trytake());
    EXPECT_EQ(inpipe(fd), 1);
    throw progexit{2};
  } catch (const progexit& e) {
    EXPECT_EQ(e.status, 2);
  }
  EXPECT_EQ(inpipe(fd), 3);

  /// The server too gives back what it held, and its fifo goes with it.
  const std::string path = server->fifopath();
  try {
    ASSERT_TRUE(server->trytake());
    throw std::runtime_error("fatal");
  } catch (const std::runtime_error&) {
    server.reset();
  }
  EXPECT_FALSE(host::exists(path));
}

/// The bytes taken are the bytes given back, whatever they are.
TEST_F(JobserverTest, TheSameBytesGoBack) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "a+\001", 3), 3);
  {
    std::unique_ptr<jobserver> client =
        join("--jobserver-auth=" + std::to_string(p[0]) + "," + std::to_string(p[1]));
    ASSERT_NE(client, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->trytake());
    client->fit(2);
    EXPECT_EQ(inpipe(p[0]), 2);
  }
  char back[4] = {};
  ASSERT_EQ(::read(p[0], back, sizeof back), 3);
  std::string bytes(back, 3);
  std::sort(bytes.begin(), bytes.end());
  EXPECT_EQ(bytes, std::string("\001+a"));
  ::close(p[0]);
  ::close(p[1]);
}

/// Descriptors that are not a jobserver and fifos that are none: one line
/// saying why, no crash; a word that disables the jobserver says nothing.
TEST_F(JobserverTest, WhatIsNoJobserverIsAnError) {
  int one[2], two[2], closed[2];
  ASSERT_EQ(::pipe(one), 0);
  ASSERT_EQ(::pipe(two), 0);
  const int null = ::open("/dev/null", O_RDWR);
  ASSERT_GE(null, 0);
  ASSERT_TRUE(host::createempty(file("plain")));
  ASSERT_EQ(::mkdir(file("directory").c_str(), 0700), 0);
  /// A fifo anyone may write to: anyone could add tokens or take them.
  for (const char* name : {"open", "othersmaywrite"}) {
    ASSERT_EQ(::mkfifo(file(name).c_str(), 0600), 0);
  }
  ASSERT_EQ(::chmod(file("open").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(file("othersmaywrite").c_str(), 0602), 0);
  /// Numbers no other descriptor of the test takes meanwhile.
  ASSERT_EQ(::pipe(closed), 0);
  ::close(closed[0]);
  ::close(closed[1]);
  auto pair = [](int r, int w) { return std::to_string(r) + "," + std::to_string(w); };

  struct row {
    std::string word;
    std::string error;
  };
  const row rows[] = {
      {pair(closed[0], closed[1]),
       "cannot use the jobserver: descriptor " + std::to_string(closed[0]) + " is not open"},
      {pair(one[0], closed[1]),
       "cannot use the jobserver: descriptor " + std::to_string(closed[1]) + " is not open"},
      {pair(null, null),
       "cannot use the jobserver: descriptor " + std::to_string(null) + " is not a pipe"},
      {pair(one[0], two[1]), "cannot use the jobserver: descriptors " + std::to_string(one[0]) +
                                 " and " + std::to_string(two[1]) + " are not one pipe"},
      {pair(one[1], one[1]),
       "cannot use the jobserver: descriptor " + std::to_string(one[1]) + " is not open for reading"},
      {pair(one[0], one[0]), "cannot use the jobserver: descriptor " + std::to_string(one[0]) +
                                 " is not open for writing"},
      {"fifo:" + file("missing"),
       "cannot use the jobserver: cannot open " + file("missing") + ": No such file or directory"},
      {"fifo:" + file("plain"), "cannot use the jobserver: " + file("plain") + " is not a fifo"},
      {"fifo:" + file("directory"), "cannot use the jobserver: " + file("directory") + " is not a fifo"},
      {"fifo:/dev/null", "cannot use the jobserver: /dev/null is not a fifo"},
      {"fifo:" + file("open"), "cannot use the jobserver: " + file("open") + " is writable by anyone"},
      {"fifo:" + file("othersmaywrite"),
       "cannot use the jobserver: " + file("othersmaywrite") + " is writable by anyone"},
      {"--jobserver-auth=bogus", "cannot use the jobserver: '--jobserver-auth=bogus' names no jobserver"},
      {"--jobserver-auth=-2,-2", ""},
  };
  for (const row& r : rows) {
    std::string error = "untouched";
    EXPECT_EQ(jobserver::join(r.word, error), nullptr) << r.word;
    EXPECT_EQ(error, r.error) << r.word;
  }
  ::close(null);
  for (int fd : {one[0], one[1], two[0], two[1]}) ::close(fd);
}

/// The fifo is made in TMPDIR with mode 0600 whatever the umask, and is
/// gone once the server ends. A TMPDIR that is no directory, or whose name
/// MAKEFLAGS could not carry as it is, gives way to /tmp.
TEST_F(JobserverTest, FifoIsPrivateAndGoesAway) {
  ASSERT_EQ(::mkdir(file("a b").c_str(), 0700), 0);
  struct row {
    bool set;  ///< false: TMPDIR unset
    std::string tmpdir;
    bool intmpdir;
    mode_t umask;
  };
  const row rows[] = {
      {true, dir, true, 022},         {true, dir, true, 0},
      {true, dir, true, 0277},        {true, dir + "/", true, 022},
      {false, "", false, 022},        {true, "/no/such/dir", false, 022},
      {true, "relative", false, 022}, {true, file("a b"), false, 022},
  };
  for (const row& r : rows) {
    if (r.set) {
      ASSERT_TRUE(host::setenv("TMPDIR", r.tmpdir));
    } else {
      host::unsetenv("TMPDIR");
    }
    const mode_t old = ::umask(r.umask);
    std::unique_ptr<jobserver> server = serve(3);
    ::umask(old);
    ASSERT_NE(server, nullptr);
    const std::string path = server->fifopath();
    const std::string expected = (r.intmpdir ? dir : std::string("/tmp")) + "/jobserver-";
    EXPECT_EQ(path.compare(0, expected.size(), expected), 0) << path;
    EXPECT_EQ(path.size(), expected.size() + 16) << path;
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(inpipe(readside(*server)), 2);
    server.reset();
    EXPECT_FALSE(host::exists(path)) << path;
  }
}

TEST_F(JobserverTest, OneSlotIsNoJobserver) {
  std::string error;
  EXPECT_EQ(jobserver::serve(1, error), nullptr);
  EXPECT_NE(error, "");
}

/// A forked copy of the process does not give back the original's tokens
/// nor remove its fifo; once it adopts the object it takes and gives back
/// tokens of its own.
TEST_F(JobserverTest, ForkedCopyLeavesTheOriginalsTokens) {
  std::unique_ptr<jobserver> server = serve(3);
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->trytake());
  const int fd = readside(*server);
  for (bool adopt : {false, true}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (adopt) {
        server->adopt();
        if (server->tokens() != 0 || !server->trytake()) ::_exit(1);
      }
      server.reset();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << adopt;
    EXPECT_TRUE(host::exists(server->fifopath())) << adopt;
    EXPECT_EQ(inpipe(fd), 1) << adopt;
    EXPECT_EQ(server->tokens(), 1);
  }
}

/// The read side as GNU make 4.3 may leave it, nonblocking, or blocking:
/// an empty pipe makes trytake fail at once either way.
TEST_F(JobserverTest, ReadSideBlockingOrNot) {
  for (bool nonblocking : {false, true}) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    if (nonblocking) {
      ASSERT_EQ(::fcntl(p[0], F_SETFL, O_NONBLOCK), 0);
    }
    {
      std::unique_ptr<jobserver> client = join(std::to_string(p[0]) + "," + std::to_string(p[1]));
      ASSERT_NE(client, nullptr);
      EXPECT_FALSE(client->trytake());
      ASSERT_EQ(::write(p[1], "+", 1), 1);
      EXPECT_TRUE(client->trytake());
      EXPECT_FALSE(client->trytake());
      /// The descriptors are closed on exec again, as every other one.
      EXPECT_NE(::fcntl(p[0], F_GETFD) & FD_CLOEXEC, 0);
      EXPECT_NE(::fcntl(p[1], F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_EQ(inpipe(p[0]), 1);
    ::close(p[0]);
    ::close(p[1]);
  }
}

/// A pipe whose writers are all gone ends every wait: it is broken.
TEST_F(JobserverTest, PipeWithoutWritersIsBroken) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::unique_ptr<jobserver> client = join(std::to_string(p[0]) + "," + std::to_string(p[1]));
  ASSERT_NE(client, nullptr);
  ::close(p[1]);
  EXPECT_FALSE(client->trytake());
  EXPECT_TRUE(client->broken());
  EXPECT_EQ(client->take(nostop), jobserver::taken::broken);
  EXPECT_EQ(client->slots(), 1);
  client.reset();
  ::close(p[0]);
}

/// take waits until a token comes, or until another descriptor is ready.
TEST_F(JobserverTest, TakeWaitsForATokenOrAnotherDescriptor) {
  std::unique_ptr<jobserver> server = serve(2);
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(server->take(nostop), jobserver::taken::token);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::write(ready[1], "x", 1), 1);
  EXPECT_EQ(server->take(nostop, {ready[0]}), jobserver::taken::other);
  EXPECT_EQ(server->tokens(), 1);
  ::close(ready[0]);
  ::close(ready[1]);

  /// Another client waits; the token the server gives back reaches it.
  const std::string word = server->fifoword();
  std::promise<void> joined;
  std::future<void> isjoined = joined.get_future();
  std::future<jobserver::taken> result = std::async(std::launch::async, [&] {
    std::string error;
    std::unique_ptr<jobserver> client = jobserver::join(word, error);
    joined.set_value();
    if (client == nullptr) return jobserver::taken::broken;
    const jobserver::taken t = client->take(nostop);
    if (client->tokens() != (t == jobserver::taken::token ? 1 : 0)) return jobserver::taken::broken;
    return t;
  });
  isjoined.wait();
  server->fit(0);
  EXPECT_EQ(result.get(), jobserver::taken::token);
  EXPECT_EQ(inpipe(readside(*server)), 1);
}

volatile std::sig_atomic_t stopped = 0;

/// A stop signal ends a take that waits; the test's own handler and
/// signal mask are as they were afterwards.
TEST_F(JobserverTest, StopSignalEndsTheWait) {
  std::unique_ptr<jobserver> server = serve(2);
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->trytake());

  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    stopped = 0;
    struct sigaction sa {}, old {};
    sa.sa_handler = [](int) { stopped = 1; };
    sigemptyset(&sa.sa_mask);
    /// As host::catchstops does: a restarted call would wait on.
    sa.sa_flags = SA_RESTART;
    ASSERT_EQ(::sigaction(sig, &sa, &old), 0);
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);

    const pthread_t waiter = pthread_self();
    std::thread sender([waiter, sig] {
      ::usleep(50000);
      pthread_kill(waiter, sig);
    });
    const jobserver::taken t = server->take(stopped);
    sender.join();

    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig));
    ASSERT_EQ(::sigaction(sig, &old, nullptr), 0);
    EXPECT_EQ(t, jobserver::taken::stopped) << sig;
    EXPECT_EQ(server->tokens(), 1);
  }
  /// A flag already set ends it before any wait.
  EXPECT_EQ(server->take(stopped), jobserver::taken::stopped);
}

/// Only a child started while an inheritance object lives has the
/// descriptors of authword().
TEST_F(JobserverTest, OnlyTheChildLetHasTheDescriptors) {
  std::unique_ptr<jobserver> server = serve(2);
  ASSERT_NE(server, nullptr);
  const jobserverauth a = host::parsejobserverword(server->authword());
  const std::string probe = "test -e /dev/fd/" + std::to_string(a.readfd) + " && test -e /dev/fd/" +
                            std::to_string(a.writefd);
  EXPECT_NE(host::runshell(probe).status, 0);
  {
    jobserver::inheritance let(server.get());
    EXPECT_EQ(host::runshell(probe).status, 0);
  }
  EXPECT_NE(host::runshell(probe).status, 0);
  {
    jobserver::inheritance nothing(nullptr);
    EXPECT_NE(host::runshell(probe).status, 0);
  }
}

/// The most recipes that ran at once, from a record of '+' at each start
/// and '-' at each end.
int mostatonce(const std::string& record, int& ended) {
  int now = 0, most = 0;
  ended = 0;
  for (char c : record) {
    if (c == '+') most = std::max(most, ++now);
    if (c == '-') {
      --now;
      ++ended;
    }
  }
  return most;
}

/// GNU make started with the MAKEFLAGS words runs its recipes on the
/// server's tokens: never more at once than the slots left to it, more
/// than one when there are, and every token back at the end.
TEST_F(JobserverTest, GnuMakeRunsOnTheTokens) {
  if (host::runshell("command -v make >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "make is not installed";
  const std::string log = file("log");
  /// Each recipe waits (a while at most) until a second one has started,
  /// so recipes overlap whenever the slots allow it, however slow the
  /// machine.
  std::ofstream(file("Makefile"))
      << "all: j1 j2 j3 j4 j5 j6\n"
         "j1 j2 j3 j4 j5 j6:\n"
         "\t@echo + >> '"
      << log
      << "'; i=0; while [ $$(grep -c + '" << log
      << "') -lt 2 ] && [ $$i -lt 200 ]; do sleep 0.05; i=$$((i+1)); done; echo - >> '" << log
      << "'\n";

  /// The test holds `held` tokens itself; GNU make gets the rest and its
  /// implicit slot.
  for (int held : {0, 1}) {
    ASSERT_TRUE(host::createempty(log));
    std::unique_ptr<jobserver> server = serve(3);
    ASSERT_NE(server, nullptr);
    for (int i = 0; i < held; ++i) ASSERT_TRUE(server->trytake());
    ASSERT_TRUE(host::setenv("MAKEFLAGS",
                             " -j3 " + server->authword() + " -- " + server->fifoword()));
    host::childstatus st;
    {
      jobserver::inheritance let(server.get());
      st = host::runprogram({"make", "--no-print-directory", "-f", file("Makefile")});
    }
    EXPECT_EQ(st.status, 0) << held;
    int ended = 0;
    const int most = mostatonce(contents(log), ended);
    EXPECT_EQ(ended, 6) << held;
    EXPECT_LE(most, 3 - held) << held;
    EXPECT_GE(most, 2) << held;
    EXPECT_EQ(inpipe(readside(*server)), 2 - held) << held;
  }
}

/// The client in a process of its own, started the way mk392 starts a
/// command: MAKEFLAGS with both words. A reader of the fifo word (ninja's
/// choice) needs no inherited descriptor; a reader of the R,W word (GNU
/// make's) needs the child to inherit them and otherwise says why.
TEST_F(JobserverTest, ProbeFindsTheWordItReads) {
  std::unique_ptr<jobserver> server = serve(4);
  ASSERT_NE(server, nullptr);
  const jobserverauth a = host::parsejobserverword(server->authword());
  ASSERT_TRUE(host::setenv("MAKEFLAGS", "k -j4 " + server->authword() + " -- A=1 " + server->fifoword()));
  struct row {
    const char* reads;
    bool inherit;
    std::string result;
  };
  const row rows[] = {
      {"ninja", false, "tokens 3\n"},
      {"ninja", true, "tokens 3\n"},
      {"gnu", true, "tokens 3\n"},
      {"gnu", false,
       "error cannot use the jobserver: descriptor " + std::to_string(a.readfd) + " is not open\n"},
  };
  for (const row& r : rows) {
    host::childstatus st;
    {
      jobserver::inheritance let(r.inherit ? server.get() : nullptr);
      st = host::runprogram({JOBSERVER_PROBE, r.reads, file("out")});
    }
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(contents(file("out")), r.result) << r.reads << " " << r.inherit;
    EXPECT_EQ(inpipe(a.readfd), 3) << r.reads << " " << r.inherit;
  }
}

/// The client under GNU make's own jobserver (4.3 makes its read side
/// nonblocking): a recursive command gets every token left, gives them all
/// back (GNU make says so when it misses one), and a command GNU make does
/// not take for recursive finds the descriptors closed.
TEST_F(JobserverTest, ProbeUnderGnuMake) {
  if (host::runshell("command -v make >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "make is not installed";
  host::unsetenv("MAKEFLAGS");
  std::ofstream(file("Makefile")) << "recursive:\n\t+@'" JOBSERVER_PROBE "' gnu '" << file("out")
                                  << "'\nplain:\n\t@'" JOBSERVER_PROBE "' gnu '" << file("out")
                                  << "'\n";
  struct row {
    const char* goal;
    std::string head, tail;  ///< the result is these around a descriptor's number
  };
  const row rows[] = {
      {"recursive", "tokens 3\n", ""},
      {"plain", "error cannot use the jobserver: descriptor ", " is not open\n"},
  };
  for (const row& r : rows) {
    const std::string line = "make -j4 --no-print-directory -f '" + file("Makefile") + "' " +
                             r.goal + " 2> '" + file("err") + "'";
    EXPECT_EQ(host::runshell(line).status, 0) << r.goal;
    const std::string out = contents(file("out"));
    if (r.tail.empty()) {
      EXPECT_EQ(out, r.head) << r.goal;
    } else {
      ASSERT_GT(out.size(), r.head.size() + r.tail.size()) << out;
      EXPECT_EQ(out.substr(0, r.head.size()), r.head) << out;
      EXPECT_EQ(out.substr(out.size() - r.tail.size()), r.tail) << out;
    }
    EXPECT_EQ(contents(file("err")), "") << r.goal;
  }
}

}  // namespace
