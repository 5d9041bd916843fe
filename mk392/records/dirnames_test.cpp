// The names of directories, read once each, over a file system in memory.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <cctype>
#include <cerrno>

#include "dirnames.h"

namespace {

/// Directories with names and times; counts what is asked of it.
struct fakedirs : dirreader {
  std::map<std::string, std::set<std::string>> dirs;
  std::map<std::string, host::filetime_t> times;  ///< of the directories
  bool ignorescase = false;
  host::filetime_t clock = 100 * host::onesecond;
  int reads = 0;

  bool lists() override { return true; }
  bool names(const std::string& dir, std::string& into, int& err) override {
    ++reads;
    auto it = dirs.find(dir);
    if (it == dirs.end()) {
      err = ENOENT;
      return false;
    }
    for (const std::string& n : it->second) into.append(n).push_back('\0');
    return true;
  }
  host::filetime_t time(const std::string& name) override {
    if (times.count(name)) return times[name];
    if (ignorescase) {
      for (auto& [d, files] : dirs)
        for (const std::string& f : files)
          if (lower(d == "." ? f : d + "/" + f) == lower(name)) return 1;
    }
    return host::NOTIME;
  }
  host::filetime_t now() override { return clock; }
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  /// A command makes `file` in `dir` at the clock's time.
  void make(const std::string& dir, const std::string& file) {
    dirs[dir].insert(file);
    times[dir] = clock;
  }
};

class dirnamestest : public testing::Test {
 protected:
  fakedirs fs;
  dirnames names{fs};
  void SetUp() override {
    fs.dirs["."] = {"main.c", "src"};
    fs.dirs["src"] = {"a.c", "b.asm", "B.txt"};
    fs.times["."] = fs.times["src"] = 10 * host::onesecond;
  }
};

/// Reads the directory of `name` by four names in it that are missing.
void missfour(dirnames& names, const std::string& dir) {
  for (const char* n : {"x1", "x2", "x3", "x4"}) {
    const std::string name = dir == "." ? n : dir + "/" + n;
    EXPECT_FALSE(names.absent(name, true));
    names.missed(name);
  }
}

/// A directory is read once a few names in it were missing (a directory
/// whose names are found is never read), and then answers.
TEST_F(dirnamestest, ADirectoryIsReadOnceAndAnswersFromThen) {
  EXPECT_FALSE(names.absent("src/x0", true));
  missfour(names, "src");
  EXPECT_EQ(fs.reads, 0);
  EXPECT_TRUE(names.absent("src/a.asm", true));
  EXPECT_FALSE(names.absent("src/a.c", false));
  EXPECT_TRUE(names.absent("src/b.txt", true)) << "case counts";
  EXPECT_FALSE(names.absent("src/B.txt", false));
  EXPECT_TRUE(names.absent("src/x1", false));
  EXPECT_FALSE(names.absent("main.asm", true)) << "another directory, not read";
  missfour(names, ".");
  EXPECT_TRUE(names.absent("main.asm", true));
  EXPECT_FALSE(names.absent("main.c", true));
  EXPECT_EQ(fs.reads, 2);
  /// Names that a directory does not answer for.
  EXPECT_FALSE(names.absent("src/", true));
  EXPECT_FALSE(names.absent("src/..", true));
  /// A directory that is not there holds nothing.
  missfour(names, "obj");
  EXPECT_TRUE(names.absent("obj/a.obj", true));
}

/// After a command ran, a directory whose time stands answers again; one
/// that changed is asked name by name, so the file the command made is
/// found, and read again once that cost about what reading does.
TEST_F(dirnamestest, AFileACommandMadeIsFound) {
  missfour(names, "src");
  EXPECT_TRUE(names.absent("src/a.s", true));
  names.changed();
  EXPECT_TRUE(names.absent("src/a.s", false));
  EXPECT_EQ(fs.reads, 1) << "its time stood";
  fs.make("src", "a.s");
  names.changed();
  EXPECT_FALSE(names.absent("src/a.s", false));
  EXPECT_FALSE(names.absent("src/gone", false));
  int questions = 2;
  while (!names.absent("src/gone", false) && questions < 1000) ++questions;
  EXPECT_EQ(fs.reads, 2);
  EXPECT_LT(questions, 10);
  EXPECT_FALSE(names.absent("src/a.s", false));
  /// A search reads a changed directory at once.
  fs.make("src", "c.s");
  fs.clock += host::onesecond;
  names.changed();
  EXPECT_FALSE(names.absent("src/c.s", true));
  EXPECT_EQ(fs.reads, 3);
}

/// A directory changed just before it was read may change again within the
/// same step of the file system's times (up to two seconds), its time
/// unchanged: once the files may have changed, it is not believed.
TEST_F(dirnamestest, ADirectoryReadJustAfterAChangeIsNotBelievedLater) {
  fs.times["src"] = fs.clock - 2 * host::onesecond;
  missfour(names, "src");
  EXPECT_TRUE(names.absent("src/a.s", true));
  EXPECT_TRUE(names.absent("src/a.s", false)) << "nothing changed yet";
  fs.dirs["src"].insert("a.s");
  names.changed();
  EXPECT_FALSE(names.absent("src/a.s", false));
}

TEST_F(dirnamestest, ADirectoryThatIgnoresCaseIsAskedNameByName) {
  fs.ignorescase = true;
  missfour(names, "src");
  EXPECT_FALSE(names.absent("src/A.C", true));
  EXPECT_FALSE(names.absent("src/x.c", true));
}

TEST_F(dirnamestest, ADirectoryMadeLaterIsRead) {
  missfour(names, "obj");
  EXPECT_TRUE(names.absent("obj/a.obj", true));
  fs.make("obj", "a.obj");
  names.changed();
  EXPECT_FALSE(names.absent("obj/a.obj", true));
  EXPECT_TRUE(names.absent("obj/b.obj", true));
}

}  // namespace
