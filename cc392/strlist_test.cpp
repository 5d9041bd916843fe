/*
 * Checks how lists that share nodes behave, with order and count read back through list_words and
 * list_count. The nodes belong to the fixture's store, which outlives the list heads local to a
 * test body.
 */
#include "strlist.h"

#include <gtest/gtest.h>

namespace {

using words = std::vector<std::string>;

class list_test : public ::testing::Test {
 protected:
  liststore store;
};

TEST_F(list_test, add_copies_and_counts) {
  strlist list;
  EXPECT_EQ(list_count(list), 0);
  std::string text = "a";
  list_add(store, list, text);
  text = "changed";
  list_add(store, list, "b");
  EXPECT_EQ(list_words(list), (words{"a", "b"}));
  EXPECT_EQ(list_count(list), 2);
}

TEST_F(list_test, join_into_empty_list_shares_nodes) {
  strlist joined, other;
  list_add(store, other, "x");
  list_join(joined, other);
  EXPECT_EQ(joined.head, other.head);
  list_add(store, joined, "y");
  EXPECT_EQ(list_words(other), (words{"x", "y"}))
      << "adding to the joined list lengthens the shared tail";
}

TEST_F(list_test, join_chains_in_order) {
  strlist set, objs, others, none;
  list_add(store, objs, "a.obj");
  list_add(store, objs, "b.obj");
  list_add(store, others, "rt.lib");
  list_join(set, objs);
  // An empty list leaves the end slot untouched, so the next join still attaches behind "b.obj".
  list_join(set, none);
  list_join(set, others);
  list_add(store, set, "c.lib");
  EXPECT_EQ(list_words(set), (words{"a.obj", "b.obj", "rt.lib", "c.lib"}));
  // The count is 2 because "c.lib", added through `set`, landed behind the shared "rt.lib".
  EXPECT_EQ(list_count(others), 2);
}

TEST_F(list_test, join_with_itself_makes_no_loop) {
  strlist list;
  list_add(store, list, "a");
  list_join(list, list);
  EXPECT_EQ(list_count(list), 1);
}

}  // namespace
