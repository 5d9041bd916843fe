/*
 * Fills pools of several sizes with a type that counts its live objects, and checks that records
 * keep their addresses and contents through block growth and a swap, and that no object is left
 * alive once the pools are gone.
 */
#include "recordpool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct counted {
  static inline int alive = 0;
  std::string text = std::string(40, 'x');  // on the heap: a leak shows
  int n = 7;
  counted() { ++alive; }
  ~counted() { --alive; }
};

TEST(recordpool, RecordsStayPutUntilClearedAndAreFreedOnce) {
  // An empty pool, one record, a full first block of 16, then one more that opens a block of 32.
  // The blocks up to 2048 hold 4080 records together, so 5000 reaches the cap of 4096 and 20000
  // needs four blocks of that size.
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17},
                                   std::size_t{5000}, std::size_t{20000}}) {
    SCOPED_TRACE(count);
    {
      recordpool<counted> pool;
      std::vector<counted*> made;
      for (std::size_t i = 0; i < count; ++i) {
        counted* c = pool.make();
        EXPECT_EQ(c->n, 7);
        c->n = static_cast<int>(i);
        made.push_back(c);
      }
      EXPECT_EQ(pool.size(), count);
      EXPECT_EQ(counted::alive, static_cast<int>(count));
      EXPECT_EQ(std::set<counted*>(made.begin(), made.end()).size(), count);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(made[i]->n, static_cast<int>(i));
      // Swapped, the records are the other pool's; the first is empty.
      recordpool<counted> other;
      other.swap(pool);
      EXPECT_EQ(pool.size(), 0u);
      EXPECT_EQ(other.size(), count);
      pool.make();
      EXPECT_EQ(counted::alive, static_cast<int>(count) + 1);
      pool.clear();
      EXPECT_EQ(counted::alive, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(made[i]->n, static_cast<int>(i));
    }
    EXPECT_EQ(counted::alive, 0);
  }
}

}  // namespace
