#include "cache_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cache_key.h"
#include "host.h"
#include "host_store.h"
#include "cache_testing.h"

using cachetesting::readtext;
using cachetesting::tempdir;
using cachetesting::writefile;

TEST(CacheKey, Sha256OfKnownTextsAndFiles) {
  EXPECT_EQ(sha256hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  sha256sum pieces;
  pieces.add("a");
  pieces.add("");
  pieces.add("bc");
  EXPECT_EQ(pieces.hex(), sha256hex("abc"));
  /// A file larger than one read.
  tempdir d;
  const std::string big(200000, 'x');
  writefile(d.path + "/f", big);
  std::string hex;
  std::uint64_t size = 0;
  int err = 0;
  ASSERT_TRUE(sha256file(d.path + "/f", hex, size, err));
  EXPECT_EQ(hex, sha256hex(big));
  EXPECT_EQ(size, big.size());
  EXPECT_FALSE(sha256file(d.path + "/none", hex, size, err));
  EXPECT_EQ(err, ENOENT);
  EXPECT_TRUE(ishash(sha256hex("")));
  EXPECT_FALSE(ishash("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"));
  EXPECT_FALSE(ishash("../../etc/passwd"));
}

TEST(CacheKey, FieldsAreSeparatedWhateverTheyHold) {
  cachekey a, b, c;
  a.add("x", "ab");
  a.add("y", "c");
  b.add("x", "a");
  b.add("y", "bc");
  c.add("x", "ab");
  c.add("y", "c");
  EXPECT_NE(a.hash(), b.hash());
  EXPECT_EQ(a.hash(), c.hash());
  EXPECT_EQ(a.fields(), "x ab\ny c\n");
}

TEST(CacheSize, Parse) {
  struct {
    const char* text;
    bool ok;
    std::uint64_t bytes;
  } cases[] = {
      {"0", true, 0},          {"1234", true, 1234},        {"2K", true, 2048},
      {"3m", true, 3 << 20},   {"5G", true, 5ull << 30},    {"1T", true, 1ull << 40},
      {"", false, 0},          {"G", false, 0},             {"5GB", false, 0},
      {"-1", false, 0},        {"1.5G", false, 0},          {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    std::uint64_t bytes = 0;
    EXPECT_EQ(parsecachesize(c.text, bytes), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.text;
    }
  }
}

namespace {

std::unique_ptr<dirstore> openstore(const std::string& dir, std::uint64_t limit = 0,
                                    bool writes = true) {
  cachestatus st;
  auto s = dirstore::open(dir, limit, writes, st);
  EXPECT_EQ(st.what, cachestatus::found) << st.text;
  return s;
}

std::string entry(const std::string& dir, cachearea a, const std::string& hash) {
  return dir + '/' + areaname(a) + '/' + hash.substr(0, 2) + '/' + hash;
}

/// Sets the time of last use of a store's file.
void setused(const std::string& name, time_t seconds) {
  timespec t[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), t, 0), 0) << name;
}

}  // namespace

TEST(DirStore, KeepsAndFindsEntriesOfBothAreas) {
  tempdir d;
  const std::string dir = d.path + "/new/cache";
  auto s = openstore(dir);
  ASSERT_NE(s, nullptr);
  /// Made for one user alone.
  EXPECT_EQ(host::filemode(dir), 0700);
  const std::string content = "object code\n";
  const std::string chash = sha256hex(content);
  const std::string akey = sha256hex("the key");
  std::string got;
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::missing);
  EXPECT_EQ(s->get(cachearea::ac, akey, got).what, cachestatus::missing);
  EXPECT_EQ(s->put(cachearea::cas, chash, content).what, cachestatus::found);
  EXPECT_EQ(s->put(cachearea::ac, akey, "result one").what, cachestatus::found);
  EXPECT_EQ(s->put(cachearea::ac, akey, "result two").what, cachestatus::found);
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::found);
  EXPECT_EQ(got, content);
  EXPECT_EQ(s->get(cachearea::ac, akey, got).what, cachestatus::found);
  EXPECT_EQ(got, "result two");
  /// No temporary file stays behind; a second store of the same directory
  /// finds what the first wrote.
  std::vector<std::string> left;
  for (const char* sub : {"/ac/", "/cas/"}) {
    const std::string h = sub[1] == 'a' ? akey : chash;
    std::vector<host::entrystatus> files;
    int err = 0;
    ASSERT_TRUE(host::listdirectory(dir + sub + h.substr(0, 2), files, err));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, h);
  }
  auto again = openstore(dir);
  EXPECT_EQ(again->get(cachearea::cas, chash, got).what, cachestatus::found);
  /// A name that is no hash is never a file name.
  EXPECT_EQ(s->get(cachearea::ac, "../../x", got).what, cachestatus::missing);
  EXPECT_EQ(s->put(cachearea::ac, "../../x", "y").what, cachestatus::missing);
}

TEST(DirStore, AnEntryThatDoesNotMatchItsHashIsRefusedAndRemoved) {
  tempdir d;
  auto s = openstore(d.path);
  const std::string content = "good bytes";
  const std::string chash = sha256hex(content);
  const std::string akey = sha256hex("k");
  ASSERT_EQ(s->put(cachearea::cas, chash, content).what, cachestatus::found);
  ASSERT_EQ(s->put(cachearea::ac, akey, "a result").what, cachestatus::found);
  struct {
    cachearea area;
    std::string hash;
    std::string bytes;
  } damage[] = {
      {cachearea::cas, chash, "evil bytes"},
      {cachearea::ac, akey, readtext(entry(d.path, cachearea::ac, akey)).substr(0, 70)},
      {cachearea::ac, akey, "short"},
  };
  for (const auto& c : damage) {
    writefile(entry(d.path, c.area, c.hash), c.bytes);
    std::string got = "stale";
    const cachestatus st = s->get(c.area, c.hash, got);
    EXPECT_EQ(st.what, cachestatus::refused) << c.bytes;
    EXPECT_NE(st.text.find("does not match its hash"), std::string::npos) << st.text;
    EXPECT_EQ(got, "");
    EXPECT_FALSE(host::exists(entry(d.path, c.area, c.hash)));
  }
}

TEST(DirStore, AStoreThatTakesNoWritesReadsAndChangesNothing) {
  tempdir d;
  const std::string content = "x";
  const std::string chash = sha256hex(content);
  openstore(d.path)->put(cachearea::cas, chash, content);
  setused(entry(d.path, cachearea::cas, chash), 1000);
  auto s = openstore(d.path, 0, false);
  EXPECT_FALSE(s->writes());
  std::string got;
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::found);
  struct stat st;
  ASSERT_EQ(stat(entry(d.path, cachearea::cas, chash).c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000);
  EXPECT_EQ(s->put(cachearea::cas, sha256hex("y"), "y").what, cachestatus::missing);
  EXPECT_FALSE(host::exists(entry(d.path, cachearea::cas, sha256hex("y"))));
}

TEST(DirStore, APlaceThatIsNoDirectoryCannotBeUsed) {
  tempdir d;
  writefile(d.path + "/file", "");
  cachestatus st;
  EXPECT_EQ(dirstore::open(d.path + "/file", 0, true, st), nullptr);
  EXPECT_EQ(st.what, cachestatus::failed);
  EXPECT_NE(st.text.find(d.path + "/file"), std::string::npos) << st.text;
  EXPECT_EQ(dirstore::open(d.path + "/file/sub", 0, true, st), nullptr);
  EXPECT_EQ(st.what, cachestatus::failed);
}

TEST(DirStore, TrimRemovesTheEntriesUsedLeastRecently) {
  tempdir d;
  auto s = openstore(d.path);
  std::vector<std::string> hashes;
  for (int i = 0; i < 6; ++i) {
    const std::string content(1000, static_cast<char>('a' + i));
    hashes.push_back(sha256hex(content));
    s->put(cachearea::cas, hashes.back(), content);
    setused(entry(d.path, cachearea::cas, hashes.back()), 1000 + i);
  }
  /// Reading the oldest makes it the most recently used.
  std::string got;
  ASSERT_EQ(s->get(cachearea::cas, hashes[0], got).what, cachestatus::found);
  EXPECT_EQ(s->measure(), 6000u);
  EXPECT_EQ(s->trim(3500), 3000u);
  const bool kept[] = {true, false, false, false, true, true};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(host::exists(entry(d.path, cachearea::cas, hashes[i])), kept[i]) << i;
}

TEST(DirStore, ARunThatWritesPastTheLimitTrimsTheStore) {
  tempdir d;
  {
    auto s = openstore(d.path, 10000);
    for (int i = 0; i < 8; ++i) {
      const std::string content(1000, static_cast<char>('a' + i));
      s->put(cachearea::cas, sha256hex(content), content);
    }
    s->close();
    EXPECT_EQ(readtext(d.path + "/size"), "8000\n");
  }
  auto s = openstore(d.path, 10000);
  for (int i = 8; i < 12; ++i) {
    const std::string content(1000, static_cast<char>('a' + i));
    s->put(cachearea::cas, sha256hex(content), content);
  }
  s->close();
  EXPECT_LE(s->measure(), 9000u);
  EXPECT_EQ(readtext(d.path + "/size"), std::to_string(s->measure()) + "\n");
  /// What this run wrote last is there.
  EXPECT_TRUE(host::exists(entry(d.path, cachearea::cas, sha256hex(std::string(1000, 'a' + 11)))));
}

TEST(DirStore, RunsAtOnceSeeWholeEntriesOnly) {
  tempdir d;
  const std::string key = sha256hex("shared key");
  /// Four processes write the same action result and the same contents
  /// again and again, with a small limit, while each reads them back.
  std::vector<pid_t> kids;
  for (int k = 0; k < 4; ++k) {
    const pid_t p = fork();
    if (p == 0) {
      int bad = 0;
      for (int i = 0; i < 150; ++i) {
        auto s = openstore(d.path, 300000);
        const std::string value(20000 + 1000 * k, static_cast<char>('a' + k));
        const std::string chash = sha256hex(value + std::to_string(i % 7));
        if (s->put(cachearea::ac, key, value).what != cachestatus::found) ++bad;
        if (s->put(cachearea::cas, chash, value + std::to_string(i % 7)).what != cachestatus::found) ++bad;
        std::string got;
        const cachestatus st = s->get(cachearea::ac, key, got);
        if (st.what == cachestatus::refused || st.what == cachestatus::failed) ++bad;
        if (st.what == cachestatus::found && (got.size() < 20000 || got.find_first_not_of(got[0]) != std::string::npos)) ++bad;
        s->close();
      }
      _exit(bad == 0 ? 0 : 1);
    }
    kids.push_back(p);
  }
  for (pid_t p : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto s = openstore(d.path);
  EXPECT_LE(s->measure(), 300000u);
}

TEST(CacheStore, TheConfigurationChoosesTheStore) {
  tempdir d;
  cacheconfig c;
  cachestatus st;
  c.where = d.path + "/local";
  auto local = opencachestore(c, st);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->writes());
  EXPECT_EQ(local->where(), d.path + "/local");
  c.write = cacheconfig::writing::no;
  EXPECT_FALSE(opencachestore(c, st)->writes());
  c = cacheconfig{};
  c.where = "http://user:secret@127.0.0.1:1/base/";
  auto remote = opencachestore(c, st);
  ASSERT_NE(remote, nullptr);
  EXPECT_FALSE(remote->writes());
  EXPECT_EQ(remote->where(), "http://127.0.0.1:1/base");
  c.write = cacheconfig::writing::yes;
  EXPECT_TRUE(opencachestore(c, st)->writes());
  c.where = "ftp://127.0.0.1/";
  EXPECT_EQ(opencachestore(c, st), nullptr);
  EXPECT_EQ(st.what, cachestatus::failed);
}
