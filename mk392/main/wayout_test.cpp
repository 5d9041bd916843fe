// The way out of a run and the removal of a half-made target.
#include <gtest/gtest.h>

#include <cerrno>

#include "mainflow_testing.h"

namespace {

// The fixture for tests that end a run while a target is being made and then look at what was
// written and which files are left.
class wayouttest : public enginetest {
 protected:
  // Sets `target` as the one being made, then stops the run; `status` should come back unchanged
  // in the outcome.
  outcome stopwith(const std::string& target, int status = 1) {
    fresh->run.curtarget = target;
    return runcaptured(fresh->run, [&] { stoprun(status); });
  }
};

}  // namespace

TEST_F(wayouttest, RemovesTheHalfMadeTarget) {
  fs.create("half", 10);
  outcome o = stopwith("half", 2);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "mk392: half removed.\n");
  EXPECT_EQ(fs.files.count("half"), 0u);
  EXPECT_FALSE(fresh->run.curtarget);
}

// Nothing was created under this name, so there is nothing to report, yet the current target is
// still cleared.
TEST_F(wayouttest, MissingFileIsNotReported) {
  outcome o = stopwith("never");
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(fresh->run.curtarget);
}

// The failed removal changes only the message: the exit status stays the 1 that stopwith passes by
// default.
TEST_F(wayouttest, FileThatCannotBeRemoved) {
  fs.create("stuck", 10);
  fs.removefailures["stuck"] = EACCES;
  outcome o = stopwith("stuck");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: stuck could not be removed.\n");
}

// The second of two .PRECIOUS lines names keep, so a later line must count too.
TEST_F(wayouttest, PreciousTargetsStay) {
  read(".PRECIOUS: lib.a\n.PRECIOUS: keep\n");
  fs.create("keep", 10);
  fs.create("keep2", 10);
  EXPECT_EQ(stopwith("keep").err, "");
  EXPECT_EQ(fs.files.count("keep"), 1u);
  // An exact comparison: a longer name is not precious.
  EXPECT_EQ(stopwith("keep2").err, "mk392: keep2 removed.\n");
}

TEST_F(wayouttest, NoCurrentTargetRemovesNothing) {
  fs.create("x", 10);
  outcome o = runcaptured(fresh->run, [] { stoprun(0); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(fs.removed.empty());
}

// The flag is set before the stop, so wayout writes the notice first and only then calls
// removetarget.
TEST_F(wayouttest, InterruptNoticeComesAfterNothingAndBeforeTheRemoval) {
  fs.create("half", 10);
  interrupted = 1;
  outcome o = stopwith("half");
  EXPECT_EQ(o.err, "\nmk392: ***Interrupt.\nmk392: half removed.\n");
}

TEST_F(wayouttest, HandlerOnlySetsTheFlag) {
  onintr(2);
  EXPECT_EQ(interrupted, 1);
  EXPECT_TRUE(fs.asked.empty() && fs.removed.empty());
}
