/*
 * Checks that msg_format fills in its argument and halves "%%".
 */
#include "messages.h"

#include <gtest/gtest.h>

namespace {

TEST(msg_format, fills_the_pattern) {
  EXPECT_EQ(msg_format("file %s error", "write"), "file write error");
  EXPECT_EQ(msg_format("100%% %s", "x"), "100% x");
}

}  // namespace
