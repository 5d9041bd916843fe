/*
 * Checks that lists keep their order, copy the texts they are given, and share nodes rather than
 * copy them when joined.
 */
#include "s_list.h"

#include <gtest/gtest.h>

#include "s_mem.h"

namespace {

using words = std::vector<std::string>;

class list_test : public ::testing::Test {
 protected:
  // A strlist frees nothing when it goes out of scope; its nodes are left to mem_reset.
  void TearDown() override { mem_reset(); }
};

TEST_F(list_test, add_copies_and_counts) {
  strlist list;
  EXPECT_EQ(list_count(list), 0);
  std::string text = "a";
  list_add(list, text);
  text = "changed";
  list_add(list, "b");
  EXPECT_EQ(list_words(list), (words{"a", "b"}));
  EXPECT_EQ(list_count(list), 2);
}

TEST_F(list_test, join_into_empty_list_shares_nodes) {
  strlist joined, other;
  list_add(other, "x");
  list_join(joined, other);
  EXPECT_EQ(joined.head, other.head);
  list_add(joined, "y");
  EXPECT_EQ(list_words(other), (words{"x", "y"}))
      << "adding to the joined list lengthens the shared tail";
}

TEST_F(list_test, join_chains_in_order) {
  strlist set, objs, others, none;
  list_add(objs, "a.obj");
  list_add(objs, "b.obj");
  list_add(others, "rt.lib");
  list_join(set, objs);
  list_join(set, none);
  list_join(set, others);
  list_add(set, "c.lib");
  EXPECT_EQ(list_words(set), (words{"a.obj", "b.obj", "rt.lib", "c.lib"}));
  // "c.lib" was added to set, but the tail of set is the node of others, so others grew from one
  // to two.
  EXPECT_EQ(list_count(others), 2);
}

TEST_F(list_test, join_with_itself_makes_no_loop) {
  strlist list;
  list_add(list, "a");
  list_join(list, list);
  EXPECT_EQ(list_count(list), 1);
}

}  // namespace
