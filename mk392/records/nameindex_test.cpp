// The flat name index of the record lists.
#include "nameindex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct rec {
  std::string name;
};
const std::string& recname(const rec* r) { return r->name; }
using index = nameindex<rec, recname>;

TEST(nameindex, FindsEveryNameAcrossGrowthAndNothingElse) {
  std::vector<std::unique_ptr<rec>> recs;
  index ix;
  EXPECT_EQ(ix.find("a"), nullptr);
  // Names of every length around the eight-byte steps of the hash, and
  // names that differ only in their last byte or in case.
  for (int i = 0; i < 5000; ++i) {
    recs.push_back(std::make_unique<rec>(rec{std::string(i % 19, 'x') + std::to_string(i)}));
    ix.insert(recs.back().get());
  }
  recs.push_back(std::make_unique<rec>(rec{"Prog.obj"}));
  ix.insert(recs.back().get());
  recs.push_back(std::make_unique<rec>(rec{""}));
  ix.insert(recs.back().get());
  EXPECT_EQ(ix.size(), recs.size());
  for (const auto& r : recs) EXPECT_EQ(ix.find(r->name), r.get()) << r->name;
  EXPECT_EQ(ix.find("prog.obj"), nullptr);
  EXPECT_EQ(ix.find("Prog.ob"), nullptr);
  EXPECT_EQ(ix.find("Prog.objx"), nullptr);
  EXPECT_EQ(ix.find(std::string("a\0b", 3)), nullptr);
}

TEST(nameindex, HashSeesEveryByte) {
  // Bytes past the first eight, high bytes and embedded zero bytes count.
  EXPECT_NE(namehash("abcdefgh1"), namehash("abcdefgh2"));
  EXPECT_NE(namehash(std::string("a\0", 2)), namehash("a"));
  EXPECT_NE(namehash("\x80"), namehash("\x81"));
  EXPECT_EQ(namehash(std::string("src/f000001.obj")), namehash("src/f000001.obj"));
}

TEST(nameindex, StampChangesWithTheSetOfNames) {
  rec a{"a"}, b{"b"};
  index ix;
  const auto s0 = ix.stamp();
  EXPECT_EQ(ix.find("a"), nullptr);
  EXPECT_EQ(ix.stamp(), s0);  // lookups change nothing
  ix.insert(&a);
  const auto s1 = ix.stamp();
  EXPECT_NE(s1, s0);

  index copy = ix;  // a copy has its own stamp and the same records
  EXPECT_NE(copy.stamp(), s1);
  EXPECT_EQ(copy.find("a"), &a);
  copy.insert(&b);
  EXPECT_EQ(ix.find("b"), nullptr);
  EXPECT_EQ(ix.stamp(), s1);

  index moved = std::move(copy);
  EXPECT_EQ(moved.find("b"), &b);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.find("a"), nullptr);

  ix = moved;
  EXPECT_NE(ix.stamp(), s1);
  EXPECT_EQ(ix.find("b"), &b);
  const auto s2 = ix.stamp();
  ix.clear();
  EXPECT_NE(ix.stamp(), s2);
  EXPECT_TRUE(ix.empty());
  EXPECT_EQ(ix.find("a"), nullptr);
}

TEST(nameindex, CopiesAndMovedFromIndexesGrowOnTheirOwn) {
  // Growing places each record by the hash bits kept beside it: a copy
  // must have them too, and an index moved from starts empty again.
  std::vector<std::unique_ptr<rec>> recs;
  for (int i = 0; i < 300; ++i) recs.push_back(std::make_unique<rec>(rec{"src/f" + std::to_string(i) + ".obj"}));
  index ix;
  for (int i = 0; i < 31; ++i) ix.insert(recs[i].get());  // before the first growth
  index copy = ix;
  index assigned;
  assigned = ix;
  for (int i = 31; i < 200; ++i) copy.insert(recs[i].get());
  for (int i = 31; i < 300; ++i) assigned.insert(recs[i].get());
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(copy.find(recs[i]->name), i < 200 ? recs[i].get() : nullptr) << i;
    EXPECT_EQ(assigned.find(recs[i]->name), recs[i].get()) << i;
    EXPECT_EQ(ix.find(recs[i]->name), i < 31 ? recs[i].get() : nullptr) << i;
  }
  index moved = std::move(assigned);
  EXPECT_EQ(assigned.placecount(), 0u);
  for (int i = 0; i < 100; ++i) assigned.insert(recs[i].get());
  EXPECT_EQ(assigned.size(), 100u);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(assigned.find(recs[i]->name), i < 100 ? recs[i].get() : nullptr) << i;
    EXPECT_EQ(moved.find(recs[i]->name), recs[i].get()) << i;
  }
}

}  // namespace
