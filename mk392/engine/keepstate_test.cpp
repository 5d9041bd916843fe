// The state of a directory's builds: its log file, what a killed or a
// concurrent run leaves, its damage, and the decision.
#include "keepstate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "disk_fake.h"

namespace {

// Runs `body` and returns what it wrote to stderr. The flush comes before the capture ends, so
// that buffered text still lands in it. Captures of gtest do not nest, so `body` must not call
// this again.
std::string stderrof(const std::function<void()>& body) {
  testing::internal::CaptureStderr();
  body();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

// The raw bytes of a file, with no newline translation; a file that cannot be opened gives an
// empty string.
std::string contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write(const std::string& name, const std::string& data) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so a load on
  // the next line sees all the bytes.
  std::ofstream(name, std::ios::binary | std::ios::trunc) << data;
}

/// Files on the fake disk: times from it, bytes from its contents; counts
/// the hashes.
struct fakefiles : keepfiles {
  fakedisk disk;
  std::uint64_t gen = 1;
  std::map<std::string, int> hashed;
  // A file exists when the fake disk has a time for it. The last member is 0 for any file, so two
  // statuses of one name differ by presence or time and give no hint that its length changed.
  host::filestatus status(const std::string& name) override {
    const host::filetime_t t = disk.stat(name);
    return {t != host::NOTIME, t != host::NOTIME ? t : 0, 0};
  }
  bool hash(const std::string& name, host::filestatus& st, contenthash& h) override {
    std::string data;
    if (!disk.readbytes(name, data, st)) return false;
    // Counted after the read has succeeded, so `hashed` holds the files whose bytes were really
    // fetched. Tests compare it to prove that a decision managed without reading.
    ++hashed[name];
    h = hashbytes(data.data(), data.size());
    return true;
  }
  // Both `put` and `drop` raise this number, which tells the state that answers it got from the
  // disk earlier may no longer hold.
  std::uint64_t generation() override { return gen; }
  /// A file with `text` and the time `time`.
  void put(const std::string& name, const std::string& text, host::filetime_t time) {
    disk.files[name] = time;
    disk.contents[name] = text;
    ++gen;
  }
  void drop(const std::string& name) {
    // The bytes stay in `disk.contents`; it is the missing time that makes the file absent to
    // `status`. Dropping a name that is not there is harmless, and the decision test relies on
    // that when it resets the disk.
    disk.files.erase(name);
    ++gen;
  }
};

// Duplicates and order are passed on as given; folding them is left to `record`.
std::vector<keptreport> reads(const std::vector<std::string>& names) {
  std::vector<keptreport> out;
  for (const std::string& n : names) out.push_back({n, keptkind::read});
  return out;
}

// Copies the views into strings, so that they compare with a list of literals and print readably
// when a test fails.
std::vector<std::string> strings(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }

// Gives each test a directory of its own with no log in it yet, and four fake source files that
// all have the time 10.
class KeepState : public testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char tmpl[] = "/tmp/keepstate_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/" + keepstatename;
    files.put("a.c", "int a;", 10);
    files.put("a.h", "/* a */", 10);
    files.put("common.h", "/* common */", 10);
    files.put("b.c", "int b;", 10);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  /// Records the three targets of a small build in `s`.
  void recordthree(keepstate& s) {
    // The literals matter to the tests: a.obj and b.obj share common.h, so one touch concerns
    // both, while prog has neither dependencies nor reported files. The three durations differ, so
    // a mixed-up record would show.
    s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reads({"a.h", "common.h"}), 1500, files);
    s.record("b.obj", sumlines({"cc392 -c b.c", "echo done"}), {"b.c"}, reads({"common.h"}), 2500, files);
    s.record("prog", sumlines({"cc392 -o prog a.obj b.obj"}), {}, {}, 7000, files);
  }
  keepverdict decidea(const keepstate& s, const linesum& lines = sumlines({"cc392 -c a.c"}),
                      std::vector<std::string_view> deps = {"a.c"}) {
    // Looks the record up afresh at each call. When a.obj is unknown, `find` gives null, and
    // `decide` answers that with the reason `unknown`.
    return s.decide(s.find("a.obj"), lines, deps, files);
  }
  std::string dir;
  std::string path;
  fakefiles files;
};

TEST(LineSum, EveryWayOfCuttingTheLinesIsAnotherSum) {
  // Neighbours in this list differ in one respect: where the text is cut, an empty line more, a
  // trailing space, or a NUL. Strings with a NUL are given their length, since a plain literal
  // would end there: "a\0" with length 2 must differ from "a".
  const std::vector<std::vector<std::string>> lists = {
      {}, {""}, {"", ""}, {"ab", "c"}, {"a", "bc"}, {"abc"}, {"cc392 -c a.c"}, {"cc392 -c a.c "},
      {"cc392 -c a.c", ""}, {"cc392 -c b.c"}, {std::string("a\0b", 3)}, {std::string("a\0c", 3)},
      {"a"}, {std::string("a\0", 2)}, {"12345678"}, {std::string("12345678\0", 9)},
  };
  std::set<std::pair<std::uint64_t, std::uint32_t>> sums;
  // Equal sums would fall together in the set, so its size reaches that of the list just when no
  // two lists share both hash and count.
  for (const auto& l : lists) sums.insert({sumlines(l).hash, sumlines(l).count});
  EXPECT_EQ(sums.size(), lists.size());
  // Lines added one at a time must give the sum of the whole list, so a caller may build it as it
  // goes.
  linesum one;
  one.add("x");
  one.add("y");
  EXPECT_EQ(one, sumlines({"x", "y"}));
}

TEST_F(KeepState, WhatIsRecordedIsInTheFileAtOnceWithItsHashesAndDurations) {
  keepstate s;
  s.load(path, keepstate::access::readwrite);
  recordthree(s);
  // No save: a run killed now has kept all three.
  keepstate t;
  // `s` is still open and has not been saved: whatever `t` finds here was put into the file by
  // `record` itself.
  EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readwrite); }), "");
  EXPECT_EQ(t.size(), 3u);
  const keptrecord* a = t.find("a.obj");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(t.find("a.c"), nullptr);  // a file is no target
  EXPECT_EQ(strings(t.files(*a)), (std::vector<std::string>{"a.c", "a.h", "common.h"}));
  EXPECT_EQ(t.versions(*a)[0]->kind, keptkind::dependency);
  EXPECT_EQ(t.versions(*a)[1]->kind, keptkind::read);
  EXPECT_EQ(t.versions(*a)[1]->size, 7u);
  contenthash h;
  ASSERT_TRUE(t.hashof(*a, "common.h", h));
  EXPECT_EQ(h, hashbytes("/* common */", 12));
  // b.c is in the state, but as a file of b.obj. The lookup is confined to the files of the record
  // it is given.
  EXPECT_FALSE(t.hashof(*a, "b.c", h));
  EXPECT_EQ(t.duration("a.obj"), 1500);
  EXPECT_EQ(t.duration("prog"), 7000);
  EXPECT_EQ(t.duration("nothing"), -1);
  EXPECT_FALSE(decidea(t).outofdate());

  // Written compact, it reads the same.
  ASSERT_TRUE(t.save());
  keepstate u;
  u.load(path, keepstate::access::readonly);
  EXPECT_EQ(u.size(), 3u);
  EXPECT_EQ(strings(u.files(*u.find("b.obj"))), (std::vector<std::string>{"b.c", "common.h"}));
  EXPECT_EQ(u.find("b.obj")->lines, sumlines({"cc392 -c b.c", "echo done"}));
}

TEST_F(KeepState, ATargetMarkedAsBeingMadeIsUnknownUntilItIsKeptAgain) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
    // The mark is appended after the record of a.obj and cancels it. Without it, a kill in
    // mid-command would leave the old record vouching for a half-written target.
    s.begin("a.obj");  // and the run is killed while its commands run
  }
  keepstate t;
  t.load(path, keepstate::access::readwrite);
  EXPECT_EQ(t.find("a.obj"), nullptr);
  EXPECT_EQ(decidea(t).reason, keepverdict::unknown);
  EXPECT_NE(t.find("b.obj"), nullptr);
  // A later record lifts the mark, and `u` reads that back from the file, not from the memory of
  // `t`.
  t.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reads({"a.h"}), 1, files);
  keepstate u;
  u.load(path, keepstate::access::readonly);
  EXPECT_NE(u.find("a.obj"), nullptr);
}

TEST_F(KeepState, ATornEndIsLeftOutAndCutByTheNextWriter) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
  }
  const std::string whole = contents(path);
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    s.record("late", sumlines({"x"}), {}, reads({"late.h"}), 1, files);
  }
  const std::string longer = contents(path);
  ASSERT_GT(longer.size(), whole.size() + 4);
  // The first cut leaves 3 of the 4 length bytes of the next frame; the second leaves a last frame
  // that lacks one byte. Both look like an interrupted append, which is dropped without a warning,
  // unlike a changed byte.
  for (std::size_t cut : {whole.size() + 3, longer.size() - 1}) {
    SCOPED_TRACE(cut);
    // Rebuilt from `longer` for each cut, so the second round does not see the "next" that the
    // first one appended.
    write(path, longer.substr(0, cut));
    keepstate s;
    EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.find("late"), nullptr);
    // Had the torn bytes stayed in place, this record would follow them and the next load could
    // not reach it. Four records without a warning show that the tail was cut first.
    s.record("next", sumlines({"y"}), {}, {}, 1, files);
    keepstate t;
    EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readonly); }), "");
    EXPECT_EQ(t.size(), 4u);
    EXPECT_NE(t.find("next"), nullptr);
  }
}

/// A run killed after it wrote the compact state under its temporary name,
/// just before that replaces the log, loses nothing: the log holds what it
/// recorded, and the name it left is passed over by the next writer.
TEST_F(KeepState, AKillJustBeforeTheCompactStateReplacesTheLogLosesNothing) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
  }
  // A real process is needed, because the kill must skip every destructor and cleanup that an
  // early return would still run.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    // Appended to the log before the rewrite starts, which is why the parent must find "changed"
    // although the compact file never took the log's place.
    s.record("a.obj", sumlines({"changed"}), {"a.c"}, {}, 1, files);
    // The status 3 proves that the hook was reached; a 0 would mean that `compactnow` came back
    // without it. `_exit` also keeps the child from running the fixture's TearDown, which would
    // delete the directory under the parent.
    s.hooks.beforereplace = [](const std::string&) { _exit(3); };
    s.compactnow();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3);
  const std::string left = path + ".new0";
  EXPECT_FALSE(contents(left).empty());

  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
  // Recording a.obj a second time replaced its record, so the count stays at three.
  EXPECT_EQ(s.size(), 3u);
  ASSERT_NE(s.find("a.obj"), nullptr);
  EXPECT_EQ(s.find("a.obj")->lines, sumlines({"changed"}));
  // Static, so that the lambda below can set it without a capture. It is cleared because a static
  // keeps its value when the test is repeated in one process.
  static std::string used;
  used.clear();
  s.hooks.beforereplace = [](const std::string& temp) { used = temp; };
  EXPECT_TRUE(s.compactnow());
  // The name ending in 0 is still taken by the file the child left, so the writer moves on to 1.
  EXPECT_EQ(used, path + ".new1");
  keepstate t;
  EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readonly); }), "");
  EXPECT_EQ(t.size(), 3u);
  ASSERT_NE(t.find("a.obj"), nullptr);
  EXPECT_EQ(t.find("a.obj")->lines, sumlines({"changed"}));
  EXPECT_NE(t.find("prog"), nullptr);
}

// The two states stand for two processes with the same log open. Their writes alternate, so each
// must take in the other's frames before it adds its own; otherwise its numbers for names and
// versions would clash with those already in the file.
TEST_F(KeepState, TwoRunsInOneDirectoryKeepBothTheirRecords) {
  keepstate one, two;
  one.load(path, keepstate::access::readwrite);
  two.load(path, keepstate::access::readwrite);
  one.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reads({"a.h"}), 1, files);
  two.record("b.obj", sumlines({"cc392 -c b.c"}), {"b.c"}, reads({"common.h"}), 1, files);
  one.record("prog", sumlines({"link"}), {}, reads({"a.h", "common.h"}), 1, files);
  // The last record wins: a.obj was kept by `one` with other lines, and a reader must find the
  // lines with -DX.
  two.begin("a.obj");
  two.record("a.obj", sumlines({"cc392 -DX -c a.c"}), {"a.c"}, reads({"a.h"}), 1, files);
  // Each has read what the other appended before it wrote.
  EXPECT_NE(one.find("b.obj"), nullptr);
  EXPECT_NE(two.find("prog"), nullptr);
  // A lambda without a result, since ASSERT returns from the function it stands in; it leaves the
  // check and not the whole test.
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    keepstate t;
    EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readonly); }), "");
    EXPECT_EQ(t.size(), 3u);
    ASSERT_NE(t.find("a.obj"), nullptr);
    EXPECT_EQ(t.find("a.obj")->lines, sumlines({"cc392 -DX -c a.c"}));
    EXPECT_EQ(strings(t.files(*t.find("prog"))), (std::vector<std::string>{"a.h", "common.h"}));
  };
  check("the log");
  // One writes the log compact; the other goes on in the new file.
  ASSERT_TRUE(one.compactnow());
  check("after the rewrite");
  // `two` opened the log before it was replaced. Finding c.obj under `path` shows that it noticed
  // the new file and did not append to the old one, which no longer has a name.
  two.record("c.obj", sumlines({"cc c"}), {}, reads({"c.h"}), 1, files);
  keepstate t;
  t.load(path, keepstate::access::readonly);
  EXPECT_NE(t.find("c.obj"), nullptr);
}

TEST_F(KeepState, ADamagedFileIsSaidOnceAndReplaced) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
  }
  const std::string good = contents(path);
  std::string flipped = good;
  // This byte lies in the body of the last frame, so the length still fits and the check alone can
  // tell. The earlier frames are intact, yet the whole state is given up.
  flipped[good.size() - 3] ^= 1;
  std::string version = good;
  // The header is the 12 bytes of "mk392 state\n" followed by the version, low byte first, so
  // index 12 is the version's low byte.
  version[12] = 9;
  const struct {
    const char* what;
    std::string data;
    const char* said;
  } cases[] = {
      {"garbage", "this is no state of mk392\n", "damaged state file "},
      {"a changed byte", flipped, "damaged state file "},
      {"another version", version, "state file "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(path, c.data);
    keepstate s;
    const std::string said = stderrof([&] { s.load(path, keepstate::access::readwrite); });
    EXPECT_NE(said.find(c.said + path), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(s.size(), 0u);
    // The first record after the damage starts a fresh file, silently; the load after it finds
    // that one record and nothing to warn about.
    EXPECT_EQ(stderrof([&] { s.record("one", sumlines({"x"}), {}, {}, 1, files); }), "");
    keepstate t;
    EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readonly); }), "");
    EXPECT_EQ(t.size(), 1u);
  }
}

/// The numbers of a frame, little-endian, as the file holds them.
std::string u32s(std::initializer_list<std::uint32_t> values) {
  std::string out;
  // Shifting picks the low byte first whatever the host's own order: 5 becomes the bytes 5, 0, 0,
  // 0.
  for (std::uint32_t v : values)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}
std::string u64s(std::initializer_list<std::uint64_t> values) {
  std::string out;
  for (std::uint64_t v : values)
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}
/// A frame of `kind` with `count` items, with its length and check.
std::string frame(char kind, std::uint32_t count, const std::string& items) {
  // The length counts the body alone, not itself or the check. A frame of kind Q with no items has
  // a body of 1 + 4 = 5 bytes and takes 4 + 8 + 5 = 17 in the file.
  const std::string body = std::string(1, kind) + u32s({count}) + items;
  return u32s({static_cast<std::uint32_t>(body.size())}) + u64s({keephash(body.data(), body.size())}) + body;
}

TEST_F(KeepState, AFrameWhoseCheckHoldsButWhoseNumbersDoNotIsDamage) {
  const std::string head = std::string("mk392 state\n") + u32s({keepstateversion});
  // Names are numbered by their order in the file, from 0: a.obj is 0 and a.c is 1. Versions are
  // numbered likewise, and the frames below refer to these numbers.
  const std::string names = frame('N', 2, u32s({5}) + "a.obj" + u32s({3}) + "a.c");
  const contenthash h = hashbytes("int a;", 6);
  auto version = [&](std::uint32_t name, char kind) {
    // The time 10 and the size 6 are those of a.c on the fake disk, so the good file decides as up
    // to date without a difference in status.
    return u32s({name}) + std::string(1, kind) + std::string(1, 1) + u64s({10, 6, h.low, h.high});
  };
  const linesum lines = sumlines({"cc392 -c a.c"});
  auto record = [&](std::uint32_t target, std::string files) {
    // `files` is a count followed by that many version numbers; {1, 0} means one file, version 0.
    return u32s({target, lines.count}) + u64s({lines.hash, 5}) + files;
  };
  const std::string versions = frame('V', 1, version(1, 0));
  const std::string good = frame('K', 1, record(0, u32s({1, 0})));
  // The file the cases spoil: its record holds.
  write(path, head + names + versions + good);
  {
    keepstate s;
    EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readonly); }), "");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FALSE(decidea(s).outofdate());
  }
  // `frame` computes a true length and check for every case, so the damage can be found just by
  // testing the numbers: a name of 9 bytes where 5 are left, name 2 where 0 and 1 exist, two files
  // announced and one given.
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"a name that runs past its frame", frame('N', 1, u32s({9}) + "a.obj")},
      {"a version of a name not defined", names + frame('V', 1, version(2, 0)) + good},
      {"a version of no kind", names + frame('V', 1, version(1, 4)) + good},
      {"a record of a name not defined", names + versions + frame('K', 1, record(2, u32s({1, 0})))},
      {"a record of a version not defined", names + versions + frame('K', 1, record(0, u32s({1, 1})))},
      {"a record whose files run past its frame", names + versions + frame('K', 1, record(0, u32s({2, 0})))},
      {"a mark of a name not defined", names + versions + good + frame('B', 1, u32s({7}))},
      {"a frame of no kind", names + frame('Q', 0, "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(path, head + c.data);
    keepstate s;
    const std::string said = stderrof([&] { s.load(path, keepstate::access::readonly); });
    EXPECT_NE(said.find("damaged state file " + path), std::string::npos) << said;
    // One bad number discards everything, even a sound record ahead of it, as in the case of the
    // mark.
    EXPECT_EQ(s.size(), 0u);
  }
}

TEST_F(KeepState, AReadOnlyStateDecidesAndNeverWrites) {
  keepstate s;
  s.load(path, keepstate::access::readonly);
  recordthree(s);
  s.begin("b.obj");
  EXPECT_TRUE(s.save());
  // The log was never created. The records live in memory alone, which is enough for the decision
  // below, and `save` counts having nothing to write as success.
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_FALSE(decidea(s).outofdate());
}

TEST_F(KeepState, ARunThatKeepsWhatItHeldWritesNothing) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
  }
  const std::string before = contents(path);
  keepstate s;
  s.load(path, keepstate::access::readwrite);
  // The same lines, files and duration as before; a.h named twice folds into one. As the record
  // equals the one held, nothing is appended.
  s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reads({"a.h", "a.h", "common.h"}), 1500, files);
  // A target without a record has nothing to cancel, so no mark is written either.
  s.begin("unknown.obj");
  EXPECT_FALSE(s.changed());
  EXPECT_TRUE(s.save());
  EXPECT_EQ(contents(path), before);
}

/// The decision, from a state that holds a.obj made from a.c, a.h,
/// common.h and an absent inc/a.h.
TEST_F(KeepState, TellsWhetherAndWhyATargetIsOutOfDate) {
  keepstate s;
  s.load(path, keepstate::access::readonly);
  std::vector<keptreport> reported = reads({"a.h", "common.h"});
  // The absent file goes in front, as when a search tries inc/ before it finds a.h elsewhere. The
  // state keeps it so that its later appearance counts as a change.
  reported.insert(reported.begin(), {"inc/a.h", keptkind::absent});
  reported.push_back({"a.lst", keptkind::output});
  s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reported, 1, files);
  using why = keepverdict::why;
  // `refresh` is set when the bytes are equal but the time moved: a.h at 99 or at 5 instead of 10.
  // Any difference in time leads to a comparison of contents, older or newer alike, so common.h
  // changed at time 1 is noticed.
  const struct {
    const char* what;
    std::function<void()> edit;
    why reason;
    const char* file;
    bool refresh;
  } cases[] = {
      {"nothing changed", [] {}, why::uptodate, "", false},
      {"a touch", [&] { files.put("a.h", "/* a */", 99); }, why::uptodate, "", true},
      {"a time that went back, same bytes", [&] { files.put("a.h", "/* a */", 5); }, why::uptodate, "", true},
      {"an edit", [&] { files.put("a.h", "/* b */ more", 99); }, why::changed, "a.h", false},
      {"an edit of the same size", [&] { files.put("a.h", "/* b */", 99); }, why::changed, "a.h", false},
      {"an edit put back in time", [&] { files.put("common.h", "/* other */", 1); }, why::changed, "common.h", false},
      {"the dependency edited", [&] { files.put("a.c", "int aa;", 11); }, why::changed, "a.c", false},
      {"a header gone", [&] { files.drop("a.h"); }, why::gone, "a.h", false},
      {"an absent header appears", [&] { files.put("inc/a.h", "", 50); }, why::appeared, "inc/a.h", false},
      {"an output is not compared", [&] { files.put("a.lst", "x", 50); }, why::uptodate, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the recorded bytes and times, so that one case does not leak into the next; `put`
    // and `drop` also raise the generation.
    files.put("a.c", "int a;", 10);
    files.put("a.h", "/* a */", 10);
    files.put("common.h", "/* common */", 10);
    files.drop("inc/a.h");
    files.drop("a.lst");
    c.edit();
    const keepverdict v = decidea(s);
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.file, c.file);
    EXPECT_EQ(v.refresh, c.refresh);
  }
  // The disk now matches the record, so the reason can come from the arguments alone. A dependency
  // added or missing counts, while a.c named twice is the same as once.
  EXPECT_EQ(decidea(s, sumlines({"cc392 -DX -c a.c"})).reason, why::lines);
  EXPECT_EQ(decidea(s, sumlines({"cc392 -c a.c"}), {"a.c", "b.c"}).reason, why::dependencies);
  EXPECT_EQ(decidea(s, sumlines({"cc392 -c a.c"}), {}).reason, why::dependencies);
  EXPECT_EQ(decidea(s, sumlines({"cc392 -c a.c"}), {"a.c", "a.c"}).reason, why::uptodate);
  EXPECT_EQ(s.decide(nullptr, sumlines({}), {}, files).reason, why::unknown);
}

TEST_F(KeepState, OnlyAFileWhoseStatusChangedIsReadAndOnlyOnce) {
  keepstate s;
  s.load(path, keepstate::access::readwrite);
  recordthree(s);
  // Recording had to hash the files; those reads are not the ones under test.
  files.hashed.clear();
  // A null build reads nothing.
  EXPECT_FALSE(decidea(s).outofdate());
  EXPECT_FALSE(s.decide(s.find("b.obj"), sumlines({"cc392 -c b.c", "echo done"}), {"b.c"}, files).outofdate());
  EXPECT_TRUE(files.hashed.empty());
  // A touch of common.h: read once for both targets, then recorded with
  // its new time, so the next run reads nothing again.
  files.put("common.h", "/* common */", 50);
  const keepverdict va = decidea(s);
  const keepverdict vb = s.decide(s.find("b.obj"), sumlines({"cc392 -c b.c", "echo done"}), {"b.c"}, files);
  EXPECT_TRUE(va.refresh && vb.refresh);
  // The first decision reads common.h because its time is 50 and not 10; the second takes the hash
  // from that read.
  EXPECT_EQ(files.hashed, (std::map<std::string, int>{{"common.h", 1}}));
  s.refresh(*s.find("a.obj"), files);
  s.refresh(*s.find("b.obj"), files);
  EXPECT_EQ(files.hashed["common.h"], 1);
  keepstate t;
  t.load(path, keepstate::access::readonly);
  files.hashed.clear();
  // Nothing on the disk changes here but the generation, so files must be asked about again, and
  // their recorded status alone has to settle it.
  ++files.gen;
  EXPECT_FALSE(t.decide(t.find("a.obj"), sumlines({"cc392 -c a.c"}), {"a.c"}, files).refresh);
  EXPECT_TRUE(files.hashed.empty());
  // Recording a target again reads only what changed since.
  files.put("a.h", "/* new a */", 60);
  t.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c"}, reads({"a.h", "common.h"}), 1, files);
  // a.c and common.h still have their recorded status and keep their known hashes; just a.h, now
  // at time 60, is read.
  EXPECT_EQ(files.hashed, (std::map<std::string, int>{{"a.h", 1}}));
}

}  // namespace

namespace {

TEST_F(KeepState, ALoadOnAThreadOrdersTheLiveRecordsAsAnIndexHoldsTheirNames) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    for (int i = 0; i < 300; ++i)
      s.record("t" + std::to_string(i) + ".obj", sumlines({"x"}), {}, {}, 1, files);
    // Cancels one of the 300 records, so 299 live ones must come out and t7.obj must not.
    s.begin("t7.obj");
  }
  // No index at all, one smaller than the number of records, and one large enough that the order
  // is allowed to be coarse.
  for (std::size_t places : {std::size_t{0}, std::size_t{64}, std::size_t{1} << 20}) {
    SCOPED_TRACE(places);
    keepstate t;
    t.loadlater(path, keepstate::access::readonly, places);
    t.ready();
    std::set<std::string> seen;
    std::size_t last = 0;
    t.eachrecordinorder([&](std::string_view name, std::size_t hash, const keptrecord* r) {
      EXPECT_EQ(hash, namehash(name));
      EXPECT_EQ(r, t.find(name));
      EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
      if (places != 0) {
        // In order of place, to within a 65536th part of a large index.
        const std::size_t part = (hash & (places - 1)) / std::max<std::size_t>(places / 65536, 1);
        EXPECT_GE(part, last) << name;
        last = part;
      }
    });
    EXPECT_EQ(seen.size(), 299u);
    EXPECT_EQ(seen.count("t7.obj"), 0u);
  }
}

TEST_F(KeepState, ALoadOnAThreadOfItsOwnSaysItsWarningsWhenItIsWaitedFor) {
  {
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    recordthree(s);
  }
  keepstate t;
  // Both calls stand in one capture, so a warning from the thread would be seen whether it came
  // before or during the wait.
  EXPECT_EQ(stderrof([&] {
              t.loadlater(path, keepstate::access::readwrite);
              t.ready();
            }),
            "");
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.path(), path);
  write(path, "this is no state of mk392\n");
  keepstate u;
  std::string early, late;
  // The two captures are separate to show that the thread holds its warning back: nothing is
  // printed until `ready`, whose caller decides when the text appears.
  early = stderrof([&] { u.loadlater(path, keepstate::access::readonly); });
  late = stderrof([&] { u.ready(); });
  EXPECT_EQ(early, "");
  EXPECT_NE(late.find("damaged state file " + path), std::string::npos) << late;
  EXPECT_EQ(u.size(), 0u);
  u.ready();  // once more: nothing to wait for
}

}  // namespace
