// The cache of file times in front of a disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "disk_fake.h"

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
  EXPECT_EQ(cache.stat("f"), fs.clock);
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
  const int n = 3000;  // enough for the table to grow several times
  for (int i = 0; i < n; ++i) fs.create("d/f" + std::to_string(i), 100 + i);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < n; ++i) {
      cache.prefetch("d/f" + std::to_string(i));  // a hint only
      EXPECT_EQ(cache.stat("d/f" + std::to_string(i)), 100 + i);
    }
    for (int i = 0; i < n; ++i) EXPECT_EQ(cache.stat("d/f" + std::to_string(i)), 100 + i);
    EXPECT_EQ(cache.stat("d/f"), host::NOTIME);
    EXPECT_EQ(fs.askedcount("d/f0"), round + 1);
    EXPECT_EQ(fs.askedcount("d/f" + std::to_string(n - 1)), round + 1);
    EXPECT_EQ(fs.asked.size(), static_cast<std::size_t>((round + 1) * (n + 1)));
    // Every file changes; after the cache is dropped each is asked again.
    for (int i = 0; i < n; ++i) fs.files["d/f" + std::to_string(i)] = 100 + i;
    cache.invalidate();
  }
  // Forgetting after a few questions in a grown table leaves no stale answer.
  EXPECT_EQ(cache.stat("d/f7"), 107);
  fs.files["d/f7"] = 1;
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
  const std::string written = dir.string() + "\\sub\\f.obj";
  const std::filesystem::path file = dir / "sub" / "f.obj";
  hostdisk real;
  EXPECT_EQ(real.stat(written), host::NOTIME);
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

// ---- Batches of questions --------------------------------------------------

namespace {

volatile std::sig_atomic_t nostop = 0;

/// The answers of a batch of `names` asked through `disk`.
std::vector<host::filetime_t> askbatch(diskinterface& disk, const std::vector<std::string>& names,
                                       int threads = 4, const volatile std::sig_atomic_t& stop = nostop,
                                       bool* complete = nullptr) {
  batchplan plan;
  plan.threads = threads;
  plan.pernames = 10;
  plan.expected = names.size();
  std::unique_ptr<timebatch> b = disk.asktimes(plan, stop);
  for (const std::string& n : names) b->add(n.c_str());
  const bool ok = b->finish();
  if (complete != nullptr) *complete = ok;
  std::vector<host::filetime_t> times;
  if (ok)
    for (std::size_t k = 0; k < names.size(); ++k) times.push_back(b->time(k));
  return times;
}

}  // namespace

TEST(CachingDisk, ABatchIsAnsweredAsSingleQuestionsAndRemembered) {
  fakedisk fs;
  std::vector<std::string> names;
  for (int i = 0; i < 500; ++i) {
    names.push_back("f" + std::to_string(i));
    if (i % 4 != 0) fs.create(names.back(), 100 + i);
  }
  cachingdisk cache(fs);
  EXPECT_EQ(cache.stat("f1"), 101);  // remembered before the batch: not asked again
  std::vector<std::string> batch = names;
  batch.push_back("f7");  // named twice: asked once
  batch.push_back("f8");
  const std::vector<host::filetime_t> times = askbatch(cache, batch);
  ASSERT_EQ(times.size(), batch.size());
  for (std::size_t k = 0; k < batch.size(); ++k) EXPECT_EQ(times[k], fs.stat(batch[k])) << batch[k];
  fs.asked.clear();
  fs.askers.clear();

  // Every answer comes from the cache now, and is kept as a single answer.
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(cache.stat(names[k]), times[k]);
  EXPECT_TRUE(fs.asked.empty());
  const std::vector<host::filetime_t> again = askbatch(cache, names);
  EXPECT_EQ(again, std::vector<host::filetime_t>(times.begin(), times.begin() + 500));
  EXPECT_TRUE(fs.asked.empty());

  // A command ran: everything is asked again.
  fs.files["f1"] = 5;
  cache.invalidate();
  EXPECT_EQ(askbatch(cache, {"f1", "f2"}), (std::vector<host::filetime_t>{5, 102}));
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"f1", "f2"}));
}

TEST(CachingDisk, ABatchAsksEachNewNameOnceFromThePool) {
  fakedisk fs;
  for (int i = 0; i < 3000; ++i) fs.create("d/f" + std::to_string(i), 100 + i);
  cachingdisk cache(fs);
  EXPECT_EQ(cache.stat("d/f0"), 100);
  const bool pool = host::poolsize() > 1;
  if (pool) fs.waitfortwoaskers();
  std::vector<std::string> batch;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 3000; ++i) batch.push_back("d/f" + std::to_string(i));
  const std::vector<host::filetime_t> times = askbatch(cache, batch, 8);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(times[static_cast<std::size_t>(3000 + i)], 100 + i);
  ASSERT_EQ(fs.asked.size(), 3000u);  // d/f0 before, the others once each
  std::set<std::string> once(fs.asked.begin(), fs.asked.end());
  EXPECT_EQ(once.size(), 3000u);
  std::set<std::thread::id> threads(fs.askers.begin(), fs.askers.end());
  if (pool) {
    EXPECT_GT(threads.size(), 1u);
  }
}

TEST(CachingDisk, AStoppedBatchLeavesNothingNewRemembered) {
  fakedisk fs;
  fs.create("a", 1);
  fs.create("b", 2);
  cachingdisk cache(fs);
  volatile std::sig_atomic_t stop = 1;
  bool complete = true;
  askbatch(cache, {"a", "b"}, 1, stop, &complete);
  EXPECT_FALSE(complete);
  fs.asked.clear();
  EXPECT_EQ(cache.stat("a"), 1);
  EXPECT_EQ(cache.stat("b"), 2);
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"a", "b"}));
}

TEST(HostDisk, ABatchAsksUnderTheHostFormOfTheName) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("disk_batch_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub");
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    std::ofstream(dir / "sub" / ("f" + std::to_string(i))).put('x');
    names.push_back(dir.string() + (i % 2 ? "\\sub\\f" : "/sub/f") + std::to_string(i));
  }
  names.push_back(dir.string() + "\\sub\\missing");
  hostdisk real;
  const std::vector<host::filetime_t> times = askbatch(real, names);
  ASSERT_EQ(times.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(times[k], real.stat(names[k])) << names[k];
  EXPECT_NE(times[1], host::NOTIME);
  EXPECT_EQ(times.back(), host::NOTIME);
  std::filesystem::remove_all(dir);
}

namespace {

/// The fake disk with directories that can be read: a name's directory is
/// what comes before its last '/'.
struct listingdisk : fakedisk {
  int reads = 0;
  bool lists() override { return true; }
  bool names(const std::string& dir, std::string& into, int& err) override {
    ++reads;
    const std::string prefix = dir == "." ? "" : dir + "/";
    bool any = false;
    for (const auto& [name, time] : files) {
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = name.substr(prefix.size());
      if (rest.find('/') != std::string::npos) continue;
      into.append(rest).push_back('\0');
      any = true;
    }
    if (!any) err = ENOENT;
    return any;
  }
};

}  // namespace

/// The first names of a directory that a batch asks about come first,
/// alone: when they are missing, the directory is read and answers for the
/// rest (targets that no file has yet cost no question each); a directory
/// whose names are there is never read, and each name is asked once.
TEST(CachingDisk, ABatchOfMissingNamesIsAnsweredByTheirDirectory) {
  const struct {
    const char* what;
    int every;       ///< every this many names has a file (0: none)
    bool read;       ///< the directory is read
    int mostasked;   ///< at most this many of the batch's names are asked
  } cases[] = {
      {"none there", 0, true, 8},
      {"all there", 1, false, 3000},
      {"every third there", 3, true, 1000 + 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    listingdisk fs;
    fs.create("d/other", 7);
    std::vector<std::string> batch;
    for (int i = 0; i < 3000; ++i) {
      batch.push_back("d/f" + std::to_string(i));
      if (c.every != 0 && i % c.every == 0) fs.create(batch.back(), 100 + i);
    }
    cachingdisk cache(fs);
    const std::vector<host::filetime_t> times = askbatch(cache, batch, 8);
    ASSERT_EQ(times.size(), batch.size());
    for (std::size_t k = 0; k < batch.size(); ++k) {
      auto it = fs.files.find(batch[k]);
      ASSERT_EQ(times[k], it == fs.files.end() ? host::NOTIME : it->second) << batch[k];
    }
    EXPECT_EQ(fs.reads, c.read ? 1 : 0);
    const std::set<std::string> names(batch.begin(), batch.end());
    int asked = 0;
    for (const std::string& n : fs.asked) {
      if (names.count(n) == 0) continue;
      ++asked;
      EXPECT_EQ(fs.askedcount(n), 1) << n;
    }
    EXPECT_LE(asked, c.mostasked);
    // Afterwards a missing name is answered without a question.
    fs.asked.clear();
    EXPECT_EQ(cache.stat("d/f1"), c.every == 1 ? 101 : host::NOTIME);
    if (c.read) {
      EXPECT_TRUE(fs.asked.empty());
    }
  }
}
