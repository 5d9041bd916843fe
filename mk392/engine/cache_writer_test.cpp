/*
 * Runs a cachewriter against a directory store and against an HTTP address, and judges it by its
 * counters and its problems. Tasks go in through add, and finish comes before the counters and
 * problems are read, since the storing happens on the writer's own thread. In the directory test a
 * second store, opened on the same path, then reads back what was written.
 */
#include "cache_writer.h"

#include <gtest/gtest.h>

#include "cache_key.h"
#include "cache_testing.h"

using cachetesting::tempdir;

namespace {

cachetask task(const std::string& key, const std::string& content) {
  cachetask t;
  t.key = key;
  t.variant.inputs.push_back({cachevariant::read, sha256hex("src"), "led.c"});
  t.files.push_back({"led.obj", "", 0, false});
  t.contents.push_back(content);
  return t;
}

}  // namespace

TEST(CacheWriter, StoresEachResultUnderItsKeysOnItsThread) {
  tempdir d;
  cachestatus st;
  const std::string key = sha256hex("first key");
  {
    // The block ends the writer's life before the directory is opened again, so the lookups below
    // rest on what is in it.
    cachewriter w(dirstore::open(d.path, 0, true, st));
    w.add(task(key, "object one"));
    w.add(task(sha256hex("other"), "object two"));
    w.finish();
    EXPECT_EQ(w.stored, 2u);
    // "object one" and "object two" are 10 bytes each; the manifests and results are not counted.
    EXPECT_EQ(w.storedbytes, 20u);
    EXPECT_TRUE(w.problems().empty());
  }
  /// What a lookup then finds: the manifest, its variant, the result, the
  /// content.
  auto s = dirstore::open(d.path, 0, false, st);
  std::string data;
  ASSERT_EQ(s->get(cachearea::ac, key, data).what, cachestatus::found);
  actionresult entry;
  cachemanifest m;
  ASSERT_TRUE(decoderesult(data, entry));
  ASSERT_TRUE(decodemanifest(entry.stdoutraw, m));
  ASSERT_EQ(m.variants.size(), 1u);
  EXPECT_EQ(m.variants[0].inputs, task(key, "").variant.inputs);
  ASSERT_EQ(s->get(cachearea::ac, m.variants[0].key, data).what, cachestatus::found);
  actionresult result;
  ASSERT_TRUE(decoderesult(data, result));
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].path, "led.obj");
  ASSERT_EQ(s->get(cachearea::cas, result.files[0].hash, data).what, cachestatus::found);
  EXPECT_EQ(data, "object one");
}

TEST(CacheWriter, AStoreThatFailsIsToldOnceAndNotTriedAgain) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cacheconfig c;
  c.where = "http://127.0.0.1:" + std::to_string(cachetesting::freeport());
  c.write = cacheconfig::writing::yes;
  c.timeoutms = 2000;
  cachestatus st;
  cachewriter w(opencachestore(c, st));
  // Three different keys, so the single problem below cannot come from equal tasks being merged.
  for (int i = 0; i < 3; ++i) w.add(task(sha256hex(std::to_string(i)), "x"));
  w.finish();
  const std::vector<cachestatus> p = w.problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].what, cachestatus::failed);
  EXPECT_TRUE(p[0].down);
  EXPECT_EQ(w.stored, 0u);
}
