// The cache of file times in front of a disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "disk_fake.h"

// Checks the cache against the in-memory disk, whose log of questions shows which answers were
// remembered, then checks the fake itself and the real disk. The cache tests change files behind
// the cache, so a stale answer differs visibly from a fresh one.
TEST(CachingDisk, AsksOnceUntilSomethingChanges) {
  fakedisk fs;
  fs.create("a", 10);
  cachingdisk cache(fs);
  EXPECT_EQ(cache.stat("a"), 10);
  EXPECT_EQ(cache.stat("a"), 10);
  EXPECT_EQ(cache.stat("gone"), host::NOTIME);
  EXPECT_EQ(cache.stat("gone"), host::NOTIME);
  EXPECT_TRUE(cache.exists("a"));
  EXPECT_TRUE(cache.exists("a"));
  EXPECT_EQ(fs.askedcount("a"), 2);  // one stat, one exists
  EXPECT_EQ(fs.askedcount("gone"), 1);

  fs.files["a"] = 20;  // a command changes the file behind the cache
  // Still the remembered 10, though the disk now says 20.
  EXPECT_EQ(cache.stat("a"), 10);
  cache.invalidate();
  EXPECT_EQ(cache.stat("a"), 20);
  EXPECT_EQ(fs.invalidations, 1);
}

TEST(CachingDisk, TouchCreateAndRemoveDropTheCache) {
  fakedisk fs;
  cachingdisk cache(fs);
  EXPECT_EQ(cache.stat("f"), host::NOTIME);
  EXPECT_EQ(cache.touch("f"), ENOENT);
  EXPECT_EQ(cache.createempty("f"), 0);
  // The missing-file answer remembered above must be gone, or this would still be NOTIME.
  EXPECT_EQ(cache.stat("f"), fs.clock);
  // Moves the clock on, so a time remembered from before the touch would not match.
  fs.tick();
  EXPECT_EQ(cache.touch("f"), 0);
  EXPECT_EQ(cache.stat("f"), fs.clock);
  EXPECT_TRUE(cache.exists("f"));
  EXPECT_EQ(cache.remove("f"), 0);
  EXPECT_FALSE(cache.exists("f"));
  EXPECT_EQ(cache.remove("f"), ENOENT);
}

TEST(CachingDisk, ManyFilesSurviveGrowthAndAreAllForgotten) {
  fakedisk fs;
  cachingdisk cache(fs);
  // The table starts with 256 places and doubles when more than half would be used, first at the
  // 129th name; 3001 names take it to 8192.
  const int n = 3000;  // enough for the table to grow several times
  for (int i = 0; i < n; ++i) fs.create("d/f" + std::to_string(i), 100 + i);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < n; ++i) {
      cache.prefetch("d/f" + std::to_string(i));  // a hint only
      EXPECT_EQ(cache.stat("d/f" + std::to_string(i)), 100 + i);
    }
    for (int i = 0; i < n; ++i) EXPECT_EQ(cache.stat("d/f" + std::to_string(i)), 100 + i);
    // A prefix of every other name here, and a name of its own to the cache.
    EXPECT_EQ(cache.stat("d/f"), host::NOTIME);
    EXPECT_EQ(fs.askedcount("d/f0"), round + 1);
    EXPECT_EQ(fs.askedcount("d/f" + std::to_string(n - 1)), round + 1);
    // Each round asks about 3000 files plus the missing one: 3001 questions after the first, 6002
    // after the second.
    EXPECT_EQ(fs.asked.size(), static_cast<std::size_t>((round + 1) * (n + 1)));
    // Every file changes; after the cache is dropped each is asked again.
    for (int i = 0; i < n; ++i) fs.files["d/f" + std::to_string(i)] = 100 + i;
    cache.invalidate();
  }
  // Forgetting after a few questions in a grown table leaves no stale answer.
  EXPECT_EQ(cache.stat("d/f7"), 107);
  fs.files["d/f7"] = 1;
  // Even a remove that fails drops the cache, so the new time of d/f7 is seen next.
  EXPECT_EQ(cache.remove("other"), ENOENT);
  EXPECT_EQ(cache.stat("d/f7"), 1);
}

TEST(FakeDisk, RecordsWhatWasAskedAndChanged) {
  fakedisk fs;
  fs.create("x", 5);
  fs.stat("x");
  fs.exists("y");
  fs.touch("x");
  fs.createempty("z");
  fs.remove("x");
  // Only stat and exists add to this log; the touch, createempty and remove calls do not.
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(fs.touched, std::vector<std::string>{"x"});
  EXPECT_EQ(fs.created, std::vector<std::string>{"z"});
  EXPECT_EQ(fs.removed, std::vector<std::string>{"x"});
}

TEST(HostDisk, AsksTheFileSystemUnderTheHostFormOfTheName) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("disk_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub");
  // Written with backslashes, while `file` names the same place in the host's form, so the checks
  // through std::filesystem prove the translation.
  const std::string written = dir.string() + "\\sub\\f.obj";
  const std::filesystem::path file = dir / "sub" / "f.obj";
  hostdisk real;
  EXPECT_EQ(real.stat(written), host::NOTIME);
  // Touching a missing file must report ENOENT and not create it.
  EXPECT_EQ(real.touch(written), ENOENT);
  EXPECT_EQ(real.createempty(written), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(real.stat(written), host::NOTIME);
  EXPECT_TRUE(real.exists(written));
  EXPECT_TRUE(real.exists(dir.string() + "\\sub"));
  EXPECT_EQ(real.touch(written), 0);
  EXPECT_EQ(real.remove(written), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(real.remove(written), ENOENT);
  std::filesystem::remove_all(dir);
}
