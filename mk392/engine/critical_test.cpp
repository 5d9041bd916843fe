// The longest ways of a plan, on plans built by hand.
#include <gtest/gtest.h>

#include "critical.h"

namespace {

/// A plan of nodes named by their index; `needs[i]` are node i's
/// dependencies, `source[i]` its suffix rule's source (nonode: none).
plan makegraph(const std::vector<std::vector<std::size_t>>& needs,
               const std::vector<std::size_t>& source = {}) {
  plan p;
  for (std::size_t i = 0; i < needs.size(); ++i) {
    plannode& n = p.nodes.emplace_back();
    n.name = "n" + std::to_string(i);
    n.deps = needs[i];
    if (i < source.size()) n.source = source[i];
  }
  p.goals.push_back(0);
  return p;
}

/// The goal 0 needs a heavy single node 1 and a chain 4 -> 3 -> 2 whose
/// parts are lighter but longer together; 3 is also needed through the
/// source of 5, which a repeat of a dependency does not count twice.
TEST(critical, TheLongestWayFollowsTheHeaviestChainThroughEveryKindOfNeed) {
  const plan p = makegraph({{1, 2, 5}, {}, {3}, {4, 4}, {}, {}}, {nonode, nonode, nonode, nonode, nonode, 3});
  const std::vector<double> w = {1, 5, 2, 2, 2, 1};
  const planpaths ways = longestways(p, w);
  EXPECT_EQ(ways.remaining, (std::vector<double>{1, 6, 3, 5, 7, 2}));
  EXPECT_EQ(ways.next[4], 3u);
  EXPECT_EQ(ways.next[3], 2u) << "through 2 (3) rather than through 5 (2)";
  EXPECT_EQ(ways.next[0], nonode);
  EXPECT_EQ(criticalpath(ways, w), (std::vector<std::size_t>{4, 3, 2, 0}));
}

/// Files (weight 0) are on no critical path, and a plan that runs nothing
/// has none.
TEST(critical, NodesThatRunNothingAreLeftOut) {
  const plan p = makegraph({{1}, {2}, {}});
  EXPECT_EQ(criticalpath(longestways(p, {0, 3, 0}), {0, 3, 0}), (std::vector<std::size_t>{1}));
  EXPECT_TRUE(criticalpath(longestways(p, {0, 0, 0}), {0, 0, 0}).empty());
}

/// A chain far deeper than any stack: each node needs the next one.
TEST(critical, AChainOfAnyDepth) {
  const std::size_t depth = 200000;
  std::vector<std::vector<std::size_t>> needs(depth);
  for (std::size_t i = 0; i + 1 < depth; ++i) needs[i] = {i + 1};
  const plan p = makegraph(needs);
  const std::vector<double> w(depth, 1.0);
  const planpaths ways = longestways(p, w);
  EXPECT_EQ(ways.remaining[depth - 1], static_cast<double>(depth));
  EXPECT_EQ(criticalpath(ways, w).size(), depth);
}

}  // namespace
