// The job slots of a run: which pool it builds on, what its programs get,
// and what a job table takes from the pool.
#include "slots.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host.h"
#include "mainflow_testing.h"
#include "words.h"

namespace {

/// The bytes a pipe holds now.
int inpipe(int fd) {
  int n = -1;
  if (::ioctl(fd, FIONREAD, &n) != 0) return -1;
  return n;
}

/// A fresh run with TMPDIR a directory of its own (for the fifo of a
/// jobserver it serves), removed afterwards.
class slotstest : public langtest {
 protected:
  void SetUp() override {
    langtest::SetUp();
    char tmpl[] = "/tmp/slots_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    hadtmpdir = host::getenv("TMPDIR", tmpdir);
    host::setenv("TMPDIR", dir);
  }
  void TearDown() override {
    langtest::TearDown();
    if (hadtmpdir) {
      host::setenv("TMPDIR", tmpdir);
    } else {
      host::unsetenv("TMPDIR");
    }
    const std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  /// The test's run.
  mainrun& run() { return fresh->run; }
  /// setupslots on `r`, with what it wrote to standard error.
  std::string setup(mainrun& r) {
    outcome o = runcaptured(r, [&] { setupslots(r); });
    EXPECT_FALSE(o.exited);
    return o.err;
  }
  std::string dir, tmpdir;
  bool hadtmpdir = false;
};

/// A ready command of `words` (joined into its line), through the shell
/// or not.
struct testcommand {
  command cmd;
  readycommand rc;
  testcommand(const std::string& line, bool shell) {
    cmd.useshell = shell;
    rc.cmd = &cmd;
    rc.words = splitwords(line);
    rc.line = joinwords(rc.words);
  }
};

}  // namespace

TEST_F(slotstest, RecursiveCommandsNameAMake) {
  run().opts.makeprog = "/opt/tools/mymake";
  struct row {
    const char* line;
    bool shell;
    bool recursive;
  };
  const row rows[] = {
      {"make -C sub", false, true},
      {"/usr/bin/gmake all", false, true},
      {"ninja -C out", false, true},
      {"../bin/mk392 -f x.mk", false, true},
      {"mymake -f x.mk", false, true},
      {"\"make\" all", false, true},
      {"cc392 -c make", false, false},
      {"make.sh", false, false},
      {"env make", false, false},
      {"cd sub && make -j", true, true},
      {"(cd out; ninja)", true, true},
      {"FLAGS=1 gmake|tee log", true, true},
      {"echo maker > make.log", true, false},
      {"cd sub && cc392 -c a.c", true, false},
  };
  for (const row& r : rows) {
    testcommand c(r.line, r.shell);
    EXPECT_EQ(recursive(run(), c.rc), r.recursive) << r.line;
  }
}

/// -j N of the run's own serves N - 1 tokens; its programs get MAKEFLAGS
/// with the options that GNU make reads alike and the jobserver's words,
/// which nested runs build on too.
TEST_F(slotstest, OwnJobsServeTheSlots) {
  run().jobsgiven = true;
  run().opts.jobs = 4;
  run().opts.keepgoing = true;
  run().opts.silent = true;
  run().opts.debug = 2;
  run().opts.showlines = true;
  run().shared.readrules = false;
  EXPECT_EQ(setup(run()), "");
  ASSERT_NE(run().pool, nullptr);
  const std::string fifo = run().pool->fifopath();
  EXPECT_EQ(fifo.compare(0, dir.size() + 11, dir + "/jobserver-"), 0) << fifo;
  EXPECT_EQ(run().opts.jobs, 4);
  const host::jobserverauth pipe = host::parsejobserverword(run().pool->authword());
  EXPECT_EQ(inpipe(pipe.readfd), 3);
  EXPECT_EQ(childmakeflags(run()),
            "ks -j4 " + run().pool->authword() + " -- --jobserver-auth=fifo:" + fifo + " -r");

  mainrun nested(run());
  nested.opts.jobs = 9;
  setupslots(nested);
  EXPECT_EQ(nested.pool, run().pool);
  EXPECT_EQ(nested.opts.jobs, 4);
  nested.opts.keepgoing = false;
  EXPECT_EQ(childmakeflags(nested), "s" + run().poolwords + " -r");
}

/// Without a -j of its own the run joins the jobserver of MAKEFLAGS; its
/// programs' MAKEFLAGS is left as it is.
TEST_F(slotstest, JobserverOfMakeflagsIsJoined) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "++", 2), 2);
  const std::string pair = std::to_string(p[0]) + "," + std::to_string(p[1]);
  struct row {
    std::string word, fallback;
    int jobs;     ///< from MAKEFLAGS
    int places;   ///< what the run builds at once
  };
  const row rows[] = {
      {"--jobserver-auth=" + pair, "", 3, 3},
      {"--jobserver-fds=" + pair, "", 1, 1024},
      /// A word that cannot be used gives way to the fifo word after "--".
      {"--jobserver-auth=999,998", "--jobserver-auth=" + pair, 3, 3},
  };
  for (const row& r : rows) {
    restart();
    run().jobserverword = r.word;
    run().jobserverfallback = r.fallback;
    run().opts.jobs = r.jobs;
    EXPECT_EQ(setup(run()), "") << r.word;
    ASSERT_NE(run().pool, nullptr) << r.word;
    EXPECT_EQ(run().opts.jobs, r.places) << r.word;
    EXPECT_EQ(childmakeflags(run()), "");
    EXPECT_TRUE(run().pool->trytake());
    EXPECT_EQ(inpipe(p[0]), 1);
  }
  /// Each run gave its token back as it went.
  restart();
  EXPECT_EQ(inpipe(p[0]), 2);
  ::close(p[0]);
  ::close(p[1]);
}

/// A nested run without a -j of its own and without a parent's pool
/// builds as its MAKEFLAGS says (a makefile may have added a -jN to it),
/// unless that -jN came with a jobserver word the outermost run could not
/// use.
TEST_F(slotstest, NestedRunWithoutAParentsPool) {
  run().opts.jobs = 1;
  {
    mainrun nested(run());
    nested.opts.jobs = 3;
    EXPECT_EQ(setup(nested), "");
    ASSERT_NE(nested.pool, nullptr);
    EXPECT_EQ(nested.pool, nested.ownpool.get());
  }
  {
    mainrun nested(run());
    nested.opts.jobs = 3;
    nested.jobserverword = "--jobserver-auth=999,998";
    EXPECT_EQ(setup(nested), "");
    EXPECT_EQ(nested.pool, nullptr);
    EXPECT_EQ(nested.opts.jobs, 1);
  }
}

/// No pool where no program runs, for a -j 1 of the run's own, and after
/// one warning when the jobserver of MAKEFLAGS cannot be used.
TEST_F(slotstest, NoPool) {
  struct row {
    const char* how;
    std::string warning;
  };
  const row rows[] = {
      {"-n", ""},
      {"-q", ""},
      {"-t", ""},
      {"-j1", ""},
      {"closed",
       "cannot use the jobserver: descriptor 999 is not open; one target at a time (warning)\n"},
      {"both closed",
       "cannot use the jobserver: descriptor 999 is not open; one target at a time (warning)\n"},
      {"disabled", ""},
  };
  for (const row& r : rows) {
    restart();
    const std::string how = r.how;
    run().opts.jobs = 4;
    run().jobserverword = "--jobserver-auth=999,998";
    if (how == "-n") run().opts.dryrun = true;
    if (how == "-q") run().opts.question = true;
    if (how == "-t") run().opts.touch = true;
    if (how == "-j1") {
      run().jobsgiven = true;
      run().opts.jobs = 1;
    }
    if (how == "both closed") run().jobserverfallback = "--jobserver-auth=997,996";
    if (how == "disabled") run().jobserverword = "--jobserver-auth=-2,-2";
    EXPECT_EQ(setup(run()), r.warning) << how;
    EXPECT_EQ(run().pool, nullptr) << how;
    if (how != "-n" && how != "-q" && how != "-t") {
      EXPECT_EQ(run().opts.jobs, 1) << how;
    }
  }
}

/// A job table's first job has a slot; each further one takes a token, and
/// the table gives back what its jobs no longer need, and all of it when it
/// goes. A table nested in another leaves the outer one's tokens alone.
TEST_F(slotstest, TablesTakeTokensForTheirJobsOnly) {
  std::string why;
  std::unique_ptr<host::jobserver> js = host::jobserver::serve(4, why);
  ASSERT_NE(js, nullptr) << why;
  const int fd = host::parsejobserverword(js->authword()).readfd;
  {
    tableslots outer(js.get());
    EXPECT_TRUE(outer.room(0));
    EXPECT_EQ(js->tokens(), 0);
    EXPECT_TRUE(outer.room(1));
    EXPECT_TRUE(outer.room(2));
    EXPECT_EQ(js->tokens(), 2);
    {
      /// The outer table's job that waits for the nested one lends it its
      /// slot: the nested table gets the last token, and no more.
      tableslots nested(js.get());
      EXPECT_TRUE(nested.room(0));
      EXPECT_TRUE(nested.room(1));
      EXPECT_FALSE(nested.room(2));
      EXPECT_EQ(js->tokens(), 3);
      nested.fit(1);
      EXPECT_EQ(js->tokens(), 2);
      EXPECT_TRUE(nested.room(1));
    }
    EXPECT_EQ(js->tokens(), 2);
    EXPECT_EQ(inpipe(fd), 1);
    outer.fit(2);
    EXPECT_EQ(js->tokens(), 1);
    EXPECT_EQ(inpipe(fd), 2);
  }
  EXPECT_EQ(js->tokens(), 0);
  EXPECT_EQ(inpipe(fd), 3);

  tableslots none(nullptr);
  EXPECT_TRUE(none.room(100));
  none.fit(0);
}
