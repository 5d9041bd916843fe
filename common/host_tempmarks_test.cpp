#include "host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

/// A fresh directory of temporary files for each test, removed afterwards.
class TempMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/host_tempmarks_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    base = dir + "/.tool392-" + std::to_string(::geteuid());
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  std::string mark(pid_t pid, const std::string& name) const {
    return base + "/" + std::to_string(pid) + "/" + name;
  }
  static bool there(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
  }
  /// Marks and makes each file in a process of its own, which then waits
  /// until its pipe is closed, or ends at once without taking its marks
  /// away, as a killed run does. Its pid.
  pid_t run(const std::vector<std::string>& names, bool live, int& release) {
    int p[2];
    EXPECT_EQ(::pipe(p), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(p[1]);
      for (const std::string& n : names) {
        host::marktemp(file(n));
        host::createempty(file(n));
      }
      if (live) {
        char c;
        (void)!::read(p[0], &c, 1);
      }
      ::_exit(0);
    }
    ::close(p[0]);
    release = p[1];
    if (!live) {
      int st = 0;
      ::waitpid(pid, &st, 0);
    } else {
      /// Its marks are made once its last file is there.
      for (int i = 0; i < 500 && !there(file(names.back())); ++i) ::usleep(10000);
    }
    return pid;
  }
  static void end(pid_t pid, int release) {
    ::close(release);
    int st = 0;
    ::waitpid(pid, &st, 0);
  }
  std::string dir;
  std::string base;
};

/// A mark sits in the run's own directory beside the file and goes when
/// the file goes; with the last mark the directories go too.
TEST_F(TempMarksTest, AMarkLivesBesideItsFileAndGoesWithIt) {
  EXPECT_EXIT(
      {
        host::marktemp(file("mk1.tmp"));
        host::marktemp(file("mk2.tmp"));
        if (!there(mark(::getpid(), "mk1.tmp")) || !there(mark(::getpid(), "mk2.tmp"))) std::_Exit(10);
        struct stat st;
        if (::stat(base.c_str(), &st) != 0 || (st.st_mode & 077) != 0) std::_Exit(11);
        host::unmarktemp(file("mk1.tmp"));
        if (there(mark(::getpid(), "mk1.tmp"))) std::_Exit(12);
        host::unmarktemp(file("mk2.tmp"));
        std::_Exit(there(base) ? 13 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

/// A copy of a run (made by fork) shares its marks: a name the run has
/// marked is taken for the copy, which leaves that mark alone, and a name
/// the copy marks and gives up is the copy's own to take away.
TEST_F(TempMarksTest, ACopyFindsTheNamesItsRunMarkedTaken) {
  EXPECT_EXIT(
      {
        if (!host::marktemp(file("mk1.tmp"))) std::_Exit(10);
        const pid_t copy = ::fork();
        if (copy == 0) {
          if (host::marktemp(file("mk1.tmp"))) ::_exit(1);
          if (!host::marktemp(file("mk2.tmp"))) ::_exit(2);
          host::unmarktemp(file("mk2.tmp"));
          ::_exit(there(mark(::getppid(), "mk2.tmp")) ? 3 : 0);
        }
        int st = 0;
        ::waitpid(copy, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) std::_Exit(20 + (WIFEXITED(st) ? WEXITSTATUS(st) : 9));
        std::_Exit(there(mark(::getpid(), "mk1.tmp")) ? 0 : 30);
      },
      ::testing::ExitedWithCode(0), "");
}

/// What a run that no longer exists marked is removed with its marks; a
/// live run's files stay, and so does a name that a live run marked too.
TEST_F(TempMarksTest, WhatADeadRunLeftIsSweptWhatALiveRunHoldsStays) {
  int r1 = -1, r2 = -1;
  /// The first mark a run makes sweeps too: the live run comes first.
  const pid_t live = run({"both.tmp", "live.tmp"}, true, r2);
  const pid_t dead = run({"dead1.tmp", "dead2.tmp", "both.tmp"}, false, r1);
  ASSERT_TRUE(there(mark(dead, "dead1.tmp")));
  EXPECT_EXIT(
      {
        host::sweepleftovers(dir);
        if (there(file("dead1.tmp")) || there(file("dead2.tmp"))) std::_Exit(10);
        if (there(base + "/" + std::to_string(dead))) std::_Exit(11);
        if (!there(file("live.tmp")) || !there(file("both.tmp"))) std::_Exit(12);
        if (!there(mark(live, "live.tmp"))) std::_Exit(13);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  end(live, r2);
  /// The live run ended without taking its marks away: it is dead now too.
  EXPECT_EXIT(
      {
        host::sweepleftovers(dir);
        std::_Exit(there(file("live.tmp")) || there(file("both.tmp")) || there(base) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

/// A run's directory that no lock holds but whose pid a process has (a
/// run that has only just made it, or a pid taken again) is left alone.
TEST_F(TempMarksTest, AnUnlockedRunWithALivePidIsLeftAlone) {
  const pid_t other = ::fork();
  if (other == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((base + "/" + std::to_string(other)).c_str(), 0700), 0);
  ASSERT_EQ(::symlink("x.tmp", mark(other, "x.tmp").c_str()), 0);
  ASSERT_TRUE(host::createempty(file("x.tmp")));
  EXPECT_EXIT(
      {
        host::sweepleftovers(dir);
        std::_Exit(there(file("x.tmp")) && there(mark(other, "x.tmp")) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ::kill(other, SIGKILL);
  int st = 0;
  ::waitpid(other, &st, 0);
}

/// At its end, normal or through exitnow, a run removes its marks and its
/// directories, not the files: what it let go may be another program's.
/// A copy (fork) leaves the original's marks alone.
TEST_F(TempMarksTest, TheEndOfARunTakesItsMarksAway) {
  for (const bool now : {false, true}) {
    EXPECT_EXIT(
        {
          host::marktemp(file("own.tmp"));
          host::createempty(file("own.tmp"));
          const pid_t copy = ::fork();
          if (copy == 0) host::exitnow(0);
          int st = 0;
          ::waitpid(copy, &st, 0);
          if (!there(mark(::getpid(), "own.tmp"))) std::_Exit(10);
          if (now) host::exitnow(0);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(there(file("own.tmp")));
    EXPECT_FALSE(there(base)) << (now ? "exitnow" : "exit");
  }
}

/// A directory of marks that someone else may write to is not trusted:
/// nothing is marked there and nothing swept.
TEST_F(TempMarksTest, AnOpenDirectoryOfMarksIsNotUsed) {
  ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(base.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((base + "/1").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("victim", (base + "/1/victim").c_str()), 0);
  ASSERT_TRUE(host::createempty(file("victim")));
  EXPECT_EXIT(
      {
        host::marktemp(file("mk1.tmp"));
        if (there(mark(::getpid(), "mk1.tmp"))) std::_Exit(10);
        host::sweepleftovers(dir);
        std::_Exit(there(file("victim")) ? 0 : 11);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
