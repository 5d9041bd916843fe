// The state of a directory's builds: its file, its damage, the decision.
#include "keepstate.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "disk_fake.h"

namespace {

/// What `body` wrote to standard error.
std::string stderrof(const std::function<void()>& body) {
  // Only one capture of standard error can be active at a time, so `body` must not call stderrof
  // itself.
  testing::internal::CaptureStderr();
  body();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

std::string contents(const std::string& name) {
  // Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
  // string, the same as an empty file.
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write(const std::string& name, const std::string& data) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << data;
}

/// A fresh directory for each test, removed afterwards; `path` is the
/// state file in it.
class KeepState : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/keepstate_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/" + keepstatename;
    // The hooks are set by a free function and outlast any one keepstate, so they are cleared
    // before and after each test. A hook left behind would run in the saves of the next test.
    setkeepstatehooks({});
  }
  void TearDown() override {
    setkeepstatehooks({});
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  /// The names in the directory.
  std::set<std::string> listing() const {
    // readdir gives the names in no fixed order; a set makes the listing comparable.
    std::set<std::string> out;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
    closedir(d);
    return out;
  }
  /// A state of three targets, saved.
  std::string savethree() {
    // load comes first even when there is no file yet: save takes no path and writes to the one
    // given to load. The three records cover a file shared by two targets (common.h), a target
    // with two lines and a target with no files.
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c", "a.h", "common.h"});
    s.record("b.obj", sumlines({"cc392 -c b.c", "echo done"}), {"b.c", "common.h"});
    s.record("prog", sumlines({"cc392 -o prog a.obj b.obj"}), {});
    EXPECT_TRUE(s.save());
    return contents(path);
  }
  /// Loads `data` as the state file: what was said, and the state.
  std::string loadtext(const std::string& data, keepstate& s,
                       keepstate::access how = keepstate::access::readwrite) {
    // The state belongs to the caller, which can go on to ask it, save it or load it again after
    // the warning has been compared.
    write(path, data);
    return stderrof([&] { s.load(path, how); });
  }
  std::string dir;
  std::string path;
};

std::vector<std::string> strings(const std::vector<std::string_view>& v) {
  return {v.begin(), v.end()};
}

// The sum must tell apart lists whose bytes run together alike: {"ab", "c"}, {"a", "bc"} and
// {"abc"} hold the same characters, and {}, {""} and {"", ""} hold none at all. Trailing blanks
// and NUL bytes count too.
TEST(LineSum, EveryWayOfCuttingTheLinesIsAnotherSum) {
  const std::vector<std::vector<std::string>> lists = {
      {}, {""}, {"", ""}, {"ab", "c"}, {"a", "bc"}, {"abc"}, {"cc392 -c a.c"}, {"cc392 -c a.c "},
      {"cc392 -c a.c", ""}, {"cc392 -c b.c"}, {std::string("a\0b", 3)}, {std::string("a\0c", 3)},
      {"a"}, {std::string("a\0", 2)}, {"12345678"}, {std::string("12345678\0", 9)},
  };
  std::set<std::pair<std::uint64_t, std::uint32_t>> sums;
  // The set drops equal pairs, so its size matches the number of lists only when no two of them
  // share both hash and count.
  for (const auto& l : lists) sums.insert({sumlines(l).hash, sumlines(l).count});
  EXPECT_EQ(sums.size(), lists.size());
  EXPECT_EQ(sumlines({"x", "y"}), sumlines({"x", "y"}));
  // Adding the lines one at a time must come to the same sum as handing over the whole list, or a
  // target would look changed depending on how its lines were summed.
  linesum one;
  one.add("x");
  one.add("y");
  EXPECT_EQ(one, sumlines({"x", "y"}));
}

TEST_F(KeepState, WhatIsSavedIsLoadedWithTheSameAnswers) {
  const std::string first = savethree();
  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
  EXPECT_EQ(s.size(), 3u);
  // What was just loaded equals the file, so there is nothing for a save to do.
  EXPECT_FALSE(s.changed());
  const keptrecord* a = s.find("a.obj");
  const keptrecord* b = s.find("b.obj");
  const keptrecord* p = s.find("prog");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.find("a.c"), nullptr);  // a file is no target
  EXPECT_EQ(strings(s.files(*a)), (std::vector<std::string>{"a.c", "a.h", "common.h"}));
  EXPECT_EQ(strings(s.files(*b)), (std::vector<std::string>{"b.c", "common.h"}));
  EXPECT_TRUE(s.files(*p).empty());
  EXPECT_EQ(a->lines, sumlines({"cc392 -c a.c"}));
  EXPECT_EQ(b->lines, sumlines({"cc392 -c b.c", "echo done"}));

  fakedisk disk;
  disk.create("a.c", 10);
  disk.create("a.h", 10);
  disk.create("common.h", 30);
  disk.create("b.c", 10);
  // The target's time is 20: a.c and a.h at 10 are passed over, and common.h at 30 is the first
  // newer file.
  EXPECT_EQ(s.decide(a, 20, sumlines({"cc392 -c a.c"}), disk).file, "common.h");
  // common.h has the same time as the target, 30, and an equal time does not count as newer.
  EXPECT_FALSE(s.decide(b, 30, sumlines({"cc392 -c b.c", "echo done"}), disk).outofdate());
  // With no files remembered only the lines are compared, so even a target time of 5 leaves prog
  // up to date.
  EXPECT_FALSE(s.decide(p, 5, sumlines({"cc392 -o prog a.obj b.obj"}), disk).outofdate());

  // Recording what it holds changes nothing, and nothing is written.
  s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c", "a.h", "a.c", "common.h"});
  // The repeated a.c is dropped before the comparison, so the four names given come to the three
  // already held.
  EXPECT_FALSE(s.changed());
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_TRUE(s.save());
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // A save that writes puts a new file under the name, which would show as another inode. The same
  // inode means the file was left alone.
  EXPECT_EQ(before.st_ino, after.st_ino);

  // A change and its undoing write the same bytes again.
  s.record("a.obj", sumlines({"cc392 -DX -c a.c"}), {"a.c"});
  EXPECT_TRUE(s.changed());
  EXPECT_TRUE(s.save());
  EXPECT_NE(contents(path), first);
  s.record("a.obj", sumlines({"cc392 -c a.c"}), {"a.c", "a.h", "common.h"});
  EXPECT_TRUE(s.save());
  // The bytes depend on the records held, not on the way they came about: a.h was dropped from
  // a.obj and added again without leaving a trace.
  EXPECT_EQ(contents(path), first);
  EXPECT_EQ(listing(), std::set<std::string>{keepstatename});
}

TEST_F(KeepState, NamesOfAnyBytesSurvive) {
  // The names hold a blank, backslashes, a NUL and bytes above 127, and the last is longer than a
  // 16-bit length could tell (70000 against 65535). The NUL needs the explicit length 6, since the
  // literal would otherwise end at "nul".
  const std::vector<std::string> odd = {"with blank.h", "c:\\dos\\x.h", std::string("nul\0in", 6),
                                        "\xff\x80", std::string(70000, 'x')};
  {
    // The writing state ends with this block, so the answers below can come only from the file.
    keepstate s;
    s.load(path, keepstate::access::readwrite);
    s.record("t", sumlines({"x"}), odd);
    // One name serves as a file of "t" and as a target of its own, and this target has no lines:
    // an empty list is a sum like any other and must come back equal.
    s.record(odd[1], sumlines({}), {odd[0]});
    ASSERT_TRUE(s.save());
  }
  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
  ASSERT_NE(s.find("t"), nullptr);
  EXPECT_EQ(strings(s.files(*s.find("t"))), odd);
  ASSERT_NE(s.find(odd[1]), nullptr);
  EXPECT_EQ(s.find(odd[1])->lines, sumlines({}));
}

TEST_F(KeepState, RecordsAreReplacedDroppedAndRevived) {
  keepstate s;
  s.load(path, keepstate::access::readwrite);
  EXPECT_EQ(s.size(), 0u);
  EXPECT_FALSE(s.changed());
  // Dropping a target that was never recorded is no change, so it does not cause a write.
  s.drop("never");
  EXPECT_FALSE(s.changed());

  s.record("a.obj", sumlines({"one"}), {"x.h", "y.h", "x.h"});
  // This pointer is kept over the calls below. Recording another target must not move the record,
  // and recording a.obj again must fill the same record, so that the pointer shows the new lines
  // and files.
  const keptrecord* a = s.find("a.obj");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(strings(s.files(*a)), (std::vector<std::string>{"x.h", "y.h"}));
  s.record("b.obj", sumlines({"two"}), {"y.h", "z.h"});
  EXPECT_EQ(a, s.find("a.obj"));  // still valid after another record
  s.record("a.obj", sumlines({"three"}), {"z.h"});
  EXPECT_EQ(a, s.find("a.obj"));
  EXPECT_EQ(a->lines, sumlines({"three"}));
  EXPECT_EQ(strings(s.files(*a)), std::vector<std::string>{"z.h"});
  EXPECT_EQ(s.size(), 2u);
  std::vector<std::string> all;
  for (const char* f : s.allfiles()) all.push_back(f);
  // Only files of current records are listed, each once, in the order of the records: a.obj now
  // gives z.h, then b.obj gives y.h and its z.h is already there. x.h went with the record that
  // was replaced.
  EXPECT_EQ(all, (std::vector<std::string>{"z.h", "y.h"}));

  s.drop("a.obj");
  EXPECT_EQ(s.find("a.obj"), nullptr);
  EXPECT_EQ(s.size(), 1u);
  ASSERT_TRUE(s.save());
  // A second state reads the file back, which shows that the drop was written and not only noted
  // in memory.
  keepstate t;
  t.load(path, keepstate::access::readwrite);
  EXPECT_EQ(t.find("a.obj"), nullptr);
  ASSERT_NE(t.find("b.obj"), nullptr);
  EXPECT_EQ(t.size(), 1u);

  // A dropped target recorded again is back, as a change.
  s.record("a.obj", sumlines({"three"}), {"z.h"});
  // The lines and files are those a.obj had before it was dropped, but after the drop has been
  // saved they are new to the file.
  EXPECT_TRUE(s.changed());
  EXPECT_EQ(s.size(), 2u);
  ASSERT_TRUE(s.save());
  t.load(path, keepstate::access::readwrite);
  ASSERT_NE(t.find("a.obj"), nullptr);
  EXPECT_EQ(strings(t.files(*t.find("a.obj"))), std::vector<std::string>{"z.h"});
}

TEST_F(KeepState, NoFileIsAnEmptyStateAndNothingIsWritten) {
  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
  EXPECT_EQ(s.size(), 0u);
  EXPECT_FALSE(s.changed());
  // Having nothing to write counts as success, and no empty state file is made.
  EXPECT_TRUE(s.save());
  EXPECT_TRUE(listing().empty());
}

/// A good file with a byte changed, cut short, or replaced: one warning,
/// nothing of it used, and the next save writes a good file over it.
TEST_F(KeepState, ADamagedFileIsSaidOnceAndTakenAsNone) {
  const std::string good = savethree();
  const std::string damaged = "damaged state file " + path + " ignored (warning)\n";
  const std::string version = "state file " + path + " of another version ignored (warning)\n";
  std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty"},
      {"garbage, not a state\n", "garbage"},
      {std::string(good.size(), '\0'), "zeros"},
      {good + "x", "a byte more"},
      {good + good, "twice"},
  };
  // The cuts run from 0 to one less than the size, so each proper prefix of the good file is
  // tried.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    cases.push_back({good.substr(0, cut), "cut at " + std::to_string(cut)});
  cases.push_back({good.substr(0, good.size() - 1), "last byte cut"});
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string flipped = good;
    // One bit of each byte is flipped, and the bit moves along with the position: byte 10 gets bit
    // 2, that is 4, changed. The exclusive or is done in int, hence the cast back to char.
    flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
    cases.push_back({flipped, "bit flipped at " + std::to_string(i)});
  }
  for (const auto& [data, what] : cases) {
    SCOPED_TRACE(what);
    keepstate s;
    const std::string said = loadtext(data, s);
    // A flip in the version field reads as another version.
    EXPECT_TRUE(said == damaged || (said == version && data.size() == good.size())) << said;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.find("a.obj"), nullptr);
    // Unlike a missing file, a damaged one leaves the state changed though it holds no record, so
    // that the next save replaces the bad file.
    EXPECT_TRUE(s.changed());
  }

  // No record is made before this save: the empty state alone must be written over the garbage,
  // and then load without a warning.
  keepstate s;
  loadtext("garbage", s);
  EXPECT_TRUE(s.save());
  keepstate t;
  EXPECT_EQ(stderrof([&] { t.load(path, keepstate::access::readwrite); }), "");
  EXPECT_EQ(t.size(), 0u);
}

/// Builds a file whose check holds around `body` (what follows the magic
/// and the version).
std::string checked(std::uint32_t version, const std::string& body) {
  // The file is laid out as 12 bytes of magic, the version in 4 bytes with the lowest first, the
  // body from offset 16, and a hash of 8 bytes at the end.
  std::string out = "mk392 state\n";
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(version >> (8 * i)));
  out += body;
  // The hash is taken over everything before it, magic and version included, so it has to be
  // computed after the body is appended.
  const std::uint64_t h = keephash(out.data(), out.size());
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(h >> (8 * i)));
  return out;
}

// Lowest byte first whatever the machine's own order: 258 becomes the bytes 2, 1, 0, 0.
std::string u32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// The low half goes first, so all eight bytes run from lowest to highest like those of u32.
std::string u64(std::uint64_t v) { return u32(static_cast<std::uint32_t>(v)) + u32(static_cast<std::uint32_t>(v >> 32)); }

/// A record: target name, lines, hash, files.
std::string rec(std::uint32_t target, std::vector<std::uint32_t> files) {
  // The target and the files are positions in the list of names, counted from 0. The line count is
  // 1 and the hash 42 throughout, as no case here compares them. A record with one file takes 24
  // bytes.
  std::string out = u32(target) + u32(1) + u64(42) + u32(static_cast<std::uint32_t>(files.size()));
  for (std::uint32_t f : files) out += u32(f);
  return out;
}

/// Files that pass the check but do not hold together are damaged too; a
/// file of another version is said as such.
TEST_F(KeepState, AFileWhoseCheckHoldsIsStillCheckedThrough) {
  // Each name is its length and then its bytes, with no end mark. "t" is name 0 and "t.c" is name
  // 1, so rec(0, {1}) is the target t reading t.c.
  const std::string names = u32(1) + "t" + u32(3) + "t.c";
  const std::string damaged = "damaged state file " + path + " ignored (warning)\n";
  // A body begins with three counts: the names, the records, and the files of all records
  // together. Each malformed case upsets a count, a length or a position while the hash still
  // holds, so only the checks made while reading the body can find it. With two names, position 2
  // is already out of range.
  const struct {
    const char* what;
    std::string data;
    const char* said;  ///< nullptr: damaged
  } cases[] = {
      {"well formed", checked(1, u32(2) + u32(1) + u32(1) + names + rec(0, {1})), ""},
      {"another version", checked(2, u32(2) + u32(1) + u32(1) + names + rec(0, {1})),
       "of another version"},
      {"version 0", checked(0, ""), "of another version"},
      {"no counts", checked(1, ""), nullptr},
      {"more names than bytes", checked(1, u32(1000000) + u32(0) + u32(0)), nullptr},
      {"a name runs past the end", checked(1, u32(1) + u32(0) + u32(0) + u32(99) + "t"), nullptr},
      {"target out of range", checked(1, u32(2) + u32(1) + u32(1) + names + rec(2, {1})), nullptr},
      {"file out of range", checked(1, u32(2) + u32(1) + u32(1) + names + rec(0, {7})), nullptr},
      {"one target twice", checked(1, u32(2) + u32(2) + u32(2) + names + rec(0, {1}) + rec(0, {1})),
       nullptr},
      {"more files than counted", checked(1, u32(2) + u32(1) + u32(0) + names + rec(0, {1})), nullptr},
      {"fewer files than counted", checked(1, u32(2) + u32(1) + u32(2) + names + rec(0, {1})), nullptr},
      {"fewer records than counted", checked(1, u32(2) + u32(2) + u32(1) + names + rec(0, {1})),
       nullptr},
      {"bytes left over", checked(1, u32(2) + u32(1) + u32(1) + names + rec(0, {1}) + "xx"), nullptr},
      {"a huge file count", checked(1, u32(2) + u32(1) + u32(1) + names + u32(0) + u32(1) + u64(0) +
                                           u32(0xffffffff) + u32(1)),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    keepstate s;
    const std::string said = loadtext(c.data, s);
    if (c.said == nullptr)
      EXPECT_EQ(said, damaged);
    else if (*c.said == '\0')
      EXPECT_EQ(said, "");
    else
      EXPECT_EQ(said, "state file " + path + " " + c.said + " ignored (warning)\n");
    // Only the description "well formed" begins with a w, and only that case may yield the target.
    // A new case that must be refused cannot have a description starting with that letter.
    EXPECT_EQ(s.find("t") != nullptr, *c.what == 'w');
  }
}

TEST_F(KeepState, AFileThatCannotBeReadIsSaidAndTakenAsNone) {
  // A directory in the file's place cannot be read even by root, whom permission bits would not
  // stop.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }),
            "cannot read state file " + path + ": Is a directory (warning)\n");
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(KeepState, AReadOnlyStateIsUsedAndNeverWritten) {
  const std::string good = savethree();
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  keepstate s;
  s.load(path, keepstate::access::readonly);
  ASSERT_NE(s.find("a.obj"), nullptr);
  // A read-only state still takes records and drops in memory, so a run can go on using it; only
  // the writing is left out, and save reports success.
  s.record("new.obj", sumlines({"x"}), {"x.c"});
  s.drop("a.obj");
  EXPECT_EQ(s.find("a.obj"), nullptr);
  EXPECT_TRUE(s.save());
  EXPECT_EQ(contents(path), good);
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  // The inode tells that no new file took the name, the modification time that the old one was not
  // written in place.
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

  // Nor is a damaged file replaced; it is said, and not used.
  loadtext("garbage", s, keepstate::access::readonly);
  s.record("new.obj", sumlines({"x"}), {"x.c"});
  EXPECT_TRUE(s.save());
  EXPECT_EQ(contents(path), "garbage");

  // Nor is a file made where there was none.
  ASSERT_EQ(unlink(path.c_str()), 0);
  s.load(path, keepstate::access::readonly);
  s.record("new.obj", sumlines({"x"}), {"x.c"});
  EXPECT_TRUE(s.save());
  EXPECT_TRUE(listing().empty());
}

TEST_F(KeepState, ACrashBeforeTheRenameLeavesTheOldStateReadable) {
  const std::string good = savethree();
  // The statement runs in a child process, so its hook and its unsaved record do not reach this
  // one. The hook is called when the new file exists but has not yet been renamed, and _exit ends
  // the child there without running destructors, as a crash would.
  EXPECT_EXIT(
      {
        keepstate s;
        s.load(path, keepstate::access::readwrite);
        s.record("a.obj", sumlines({"changed"}), {});
        setkeepstatehooks({[](const std::string&) { _exit(3); }});
        s.save();
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(contents(path), good);
  // The child could not clean up, so its temporary file stays beside the untouched state file.
  EXPECT_EQ(listing(), (std::set<std::string>{keepstatename, std::string(keepstatename) + ".new0"}));
  keepstate s;
  EXPECT_EQ(stderrof([&] { s.load(path, keepstate::access::readwrite); }), "");
  ASSERT_NE(s.find("a.obj"), nullptr);
  EXPECT_EQ(s.find("a.obj")->lines, sumlines({"cc392 -c a.c"}));

  // The name left behind is passed over.
  s.record("a.obj", sumlines({"changed"}), {});
  std::string used;
  // The hook's lambda captures nothing and reaches the string through this static pointer. Its
  // initializer runs once per process, so the assignment after it is needed when the test is
  // repeated and `used` is a new string.
  static std::string* seen = &used;
  seen = &used;
  setkeepstatehooks({[](const std::string& temp) { *seen = temp; }});
  EXPECT_TRUE(s.save());
  // The name ending in .new0 is still taken by the file of the ended child, so the next number is
  // used.
  EXPECT_EQ(used, path + ".new1");
  keepstate t;
  t.load(path, keepstate::access::readwrite);
  EXPECT_EQ(t.find("a.obj")->lines, sumlines({"changed"}));
}

/// A disk that fills up while the state is written: the old file stays,
/// the new one is removed, and the failure is said once.
void saveonfulldisk(const std::string& path) {
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored the write fails with an error instead, and save can handle it.
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small {};
  // The state holds a file name of 500 bytes and cannot fit into 100. Lowering the hard limit
  // cannot be undone without privilege, so this function must run in a child process.
  small.rlim_cur = small.rlim_max = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  keepstate s;
  s.load(path, keepstate::access::readwrite);
  s.record("big", sumlines({"x"}), {std::string(500, 'h')});
  const bool first = s.save();
  const bool second = s.save();  // says nothing more
  // The exit status carries the result to the parent: 0 only if both saves failed and the state
  // still counts as changed, with its record unwritten.
  std::exit(!first && !second && s.changed() ? 0 : 1);
}

TEST_F(KeepState, AFullDiskLeavesTheOldStateAndIsSaidOnce) {
  const std::string good = savethree();
  // The pattern is anchored at both ends, so a second message from the second save would not
  // match.
  EXPECT_EXIT(saveonfulldisk(path), testing::ExitedWithCode(0),
      "^cannot save state file " + path + ": File too large \\(warning\\)\n$");
  EXPECT_EQ(contents(path), good);
  EXPECT_EQ(listing(), std::set<std::string>{keepstatename});
}

TEST_F(KeepState, ASaveThatFailsDoesNotStopTheRun) {
  keepstate s;
  s.load(dir + "/missing/" + keepstatename, keepstate::access::readwrite);
  s.record("a", sumlines({"x"}), {});
  bool saved = true;
  EXPECT_EQ(stderrof([&] { saved = s.save(); }),
            "cannot save state file " + dir + "/missing/" + keepstatename +
                ": No such file or directory (warning)\n");
  EXPECT_FALSE(saved);
  // The failure is reported again through the return value but not in words.
  EXPECT_EQ(stderrof([&] { saved = s.save(); }), "");
  EXPECT_FALSE(saved);
  EXPECT_TRUE(s.changed());
}

/// The decision, from a state holding one target with two files.
TEST(KeepDecide, TellsWhetherAndWhyATargetIsOutOfDate) {
  // Nothing can be loaded from this path, which gives an empty state, and read-only access keeps
  // the test from writing. The records exist in memory alone.
  keepstate s;
  s.load("/nonexistent/dir/.mk392.state", keepstate::access::readonly);
  const linesum ran = sumlines({"cc392 -c a.c", "lib a.obj"});
  s.record("a.obj", ran, {"a.c", "inc/a.h"});
  const keptrecord* a = s.find("a.obj");
  ASSERT_NE(a, nullptr);

  using why = keepverdict::why;
  // The lines are compared first, then the files in recorded order, and the first file that is
  // gone or newer settles it. With a.c gone and the header at 30 the answer is a.c gone; with both
  // at 30 it is a.c newer. A target without a time is older than any file, so a.c at 10 is newer.
  const struct {
    const char* what;
    host::filetime_t source, header;  ///< 0: missing
    host::filetime_t target;
    std::vector<std::string> now;
    why reason;
    const char* file;
  } cases[] = {
      {"all older", 10, 10, 20, {"cc392 -c a.c", "lib a.obj"}, why::uptodate, ""},
      {"same second", 20, 20, 20, {"cc392 -c a.c", "lib a.obj"}, why::uptodate, ""},
      {"newer header", 10, 30, 20, {"cc392 -c a.c", "lib a.obj"}, why::newer, "inc/a.h"},
      {"the first newer one", 30, 30, 20, {"cc392 -c a.c", "lib a.obj"}, why::newer, "a.c"},
      {"header gone", 10, 0, 20, {"cc392 -c a.c", "lib a.obj"}, why::gone, "inc/a.h"},
      {"gone before newer", 0, 30, 20, {"cc392 -c a.c", "lib a.obj"}, why::gone, "a.c"},
      {"target missing", 10, 10, host::NOTIME, {"cc392 -c a.c", "lib a.obj"}, why::newer, "a.c"},
      {"a line changed", 10, 10, 20, {"cc392 -DX -c a.c", "lib a.obj"}, why::lines, ""},
      {"a line more", 10, 10, 20, {"cc392 -c a.c", "lib a.obj", "x"}, why::lines, ""},
      {"lines before files", 30, 30, 20, {"cc392 -c a.c"}, why::lines, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakedisk disk;
    if (c.source != 0) disk.create("a.c", c.source);
    if (c.header != 0) disk.create("inc/a.h", c.header);
    const keepverdict v = s.decide(a, c.target, sumlines(c.now), disk);
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.outofdate(), c.reason != why::uptodate);
    EXPECT_EQ(v.file, c.file);
    if (c.reason == why::newer) {
      EXPECT_EQ(v.time, std::string(c.file) == "a.c" ? c.source : c.header);
    }
    if (c.reason == why::lines) {
      // The record was made with two lines, whatever the case runs now: "a line more" gives 2 then
      // and 3 now, "lines before files" 2 then and 1 now.
      EXPECT_EQ(v.then, 2u);
      EXPECT_EQ(v.now, c.now.size());
      EXPECT_TRUE(disk.asked.empty());  // told without asking the disk
    }
  }

  fakedisk disk;
  // Without a record there is nothing to compare, so the target is out of date and the disk is not
  // asked; the list checked at the end would show it.
  EXPECT_EQ(s.decide(nullptr, 20, ran, disk).reason, why::unknown);
  EXPECT_TRUE(s.decide(nullptr, 20, ran, disk).outofdate());
  // Once a reason is found, no further file is asked about.
  disk.create("inc/a.h", 30);
  EXPECT_EQ(s.decide(a, 20, ran, disk).reason, why::gone);
  EXPECT_EQ(disk.asked, std::vector<std::string>{"a.c"});
}

/// A file many targets remember is asked about once while the disk's
/// answers stand, and again once they may have changed.
TEST(KeepDecide, AsksAboutEachFileOnceWhileTheDiskStaysTheSame) {
  keepstate s;
  s.load("/nonexistent/dir/.mk392.state", keepstate::access::readonly);
  const linesum ran = sumlines({"cc"});
  s.record("a.obj", ran, {"a.c", "common.h"});
  s.record("b.obj", ran, {"b.c", "common.h"});
  fakedisk fs;
  fs.create("a.c", 10);
  fs.create("b.c", 10);
  fs.create("common.h", 10);
  cachingdisk cache(fs);
  auto decideboth = [&](diskinterface& d) {
    EXPECT_FALSE(s.decide(s.find("a.obj"), 20, ran, d).outofdate());
    EXPECT_FALSE(s.decide(s.find("b.obj"), 20, ran, d).outofdate());
  };
  decideboth(cache);
  decideboth(cache);
  // common.h is needed four times, by two targets in two rounds, but the disk under the cache is
  // asked once.
  EXPECT_EQ(fs.askedcount("common.h"), 1);
  EXPECT_EQ(fs.askedcount("a.c"), 1);

  fs.files["common.h"] = 30;  // a command wrote it
  cache.invalidate();
  // The new time must reach both targets: neither the cache nor anything the state has remembered
  // about common.h may outlive the invalidation. The two decisions share one new question, which
  // makes 2.
  EXPECT_EQ(s.decide(s.find("b.obj"), 20, ran, cache).file, "common.h");
  EXPECT_EQ(s.decide(s.find("a.obj"), 20, ran, cache).file, "common.h");
  EXPECT_EQ(fs.askedcount("common.h"), 2);

  // A disk that remembers nothing is asked each time.
  fs.files["common.h"] = 10;
  decideboth(fs);
  fs.files["common.h"] = 30;
  EXPECT_EQ(s.decide(s.find("a.obj"), 20, ran, fs).file, "common.h");
  // The count goes on from 2: decideboth asks the plain disk twice, once for each target, and the
  // last decision once more.
  EXPECT_EQ(fs.askedcount("common.h"), 5);
}

}  // namespace
