/*
 * Checks the wording and exit status of errors and warnings, as runcaptured catches them from a
 * run that reads no makefile; the reading position is set by hand where needed.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader_testing.h"
#include "records.h"

namespace {

using messagetest = langtest;

// ---- Messages -------------------------------------------------------------

TEST_F(messagetest, ErrorNamesTheMakefileLineOnlyWhileOneIsRead) {
  outcome o = runcaptured(run(), [&] { error(run(), 0, "something"); });
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.err, "mk392: something\n");

  // Any curline other than -1 makes messagetext add the file and line, so no real reading is
  // needed.
  run().curfile = "rules.mk";
  run().curline = 7;
  o = runcaptured(run(), [&] { error(run(), 1, "bad"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: rules.mk, line 7: bad\n");
}

TEST_F(messagetest, ErrorCodeIsTheExitStatus) {
  outcome o = runcaptured(run(), [&] { error(run(), -1, "Unexpected end of line seen"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, -1);  // the process ends with 255
  o = runcaptured(run(), [&] { fatalerror(run(), 1, "no room"); });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: no room\n");
}

TEST_F(messagetest, WarningHasNoProgramName) {
  // A warning does not pass through messagetext, so it gets neither program name nor position.
  outcome o = runcaptured(run(), [&] { warning(run(), "cannot find mk392.mk"); });
  EXPECT_FALSE(o.exited);
  EXPECT_EQ(o.err, "cannot find mk392.mk (warning)\n");
}

}  // namespace
