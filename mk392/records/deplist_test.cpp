#include "deplist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "records.h"

namespace {

std::vector<target*> contents(const deplist& l) { return std::vector<target*>(l.begin(), l.end()); }

TEST(deplist, HoldsWhatAVectorHoldsThroughEveryWayOfAdding) {
  target t[40];
  // Each case: a sequence of steps, each adding this many targets (one at a
  // time when positive, in one append when negative), 0 clearing.
  const std::vector<std::vector<int>> cases = {
      {1},           {2},         {1, 1, 1},      {-1},         {-2}, {-5, 1},
      {1, -1, 1},    {1, 0, 1},   {3, 0, -9, 2},  {0},          {-33},
      {1, 0, 0, 1},  {-1, -1},    {2, 0, 1, -4},  {-16, 1, -1},
  };
  for (const std::vector<int>& steps : cases) {
    deplist l;
    std::vector<target*> want;
    int next = 0;
    for (const int step : steps) {
      if (step == 0) {
        l.clear();
        want.clear();
      } else if (step > 0) {
        for (int i = 0; i < step; ++i, ++next) {
          l.push_back(&t[next % 40]);
          want.push_back(&t[next % 40]);
        }
      } else {
        std::vector<target*> more;
        for (int i = 0; i < -step; ++i, ++next) more.push_back(&t[next % 40]);
        l.append(more);
        want.insert(want.end(), more.begin(), more.end());
      }
      ASSERT_EQ(contents(l), want);
      ASSERT_EQ(l.size(), want.size());
      ASSERT_EQ(l.empty(), want.empty());
      EXPECT_TRUE(l == want);
    }
    // Copies and moves keep the list; the one moved from is empty.
    deplist copy = l;
    EXPECT_EQ(contents(copy), want);
    deplist assigned;
    assigned.push_back(&t[0]);
    assigned = copy;
    EXPECT_EQ(contents(assigned), want);
    deplist moved = std::move(copy);
    EXPECT_EQ(contents(moved), want);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
    copy.push_back(&t[1]);
    EXPECT_EQ(contents(copy), std::vector<target*>{&t[1]});
    assigned = std::move(moved);
    EXPECT_EQ(contents(assigned), want);
  }
}

TEST(deplist, OneDependencyNeedsNoRoomOfItsOwn) {
  static_assert(sizeof(deplist) == 16);
  target a, b;
  deplist l;
  l.push_back(&a);
  EXPECT_EQ(l.begin() + 1, l.end());
  // Held in the list itself: its address is inside the list.
  EXPECT_GE(static_cast<const void*>(l.begin()), static_cast<const void*>(&l));
  EXPECT_LT(static_cast<const void*>(l.begin()), static_cast<const void*>(&l + 1));
  l[0] = &b;
  EXPECT_EQ(l[0], &b);
  EXPECT_FALSE(l == std::vector<target*>{&a});
  EXPECT_FALSE((l == std::vector<target*>{&b, &b}));
}

}  // namespace
