/*
 * Checks the names tempname builds and the files createtempfile opens under them. A fixed clock
 * makes the stem 0123abc in most tests, and a set of taken names replaces the disk, so each
 * expected name can be worked out by hand. The stem and its counting letters are shared by the
 * whole process, so the fixture clears them around each test, and within a test every call moves
 * the letters on. The file tests add a real directory, since exclusive creation needs a file
 * system.
 */
#include "tempname.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host.h"

namespace {

/// 0x123abc twentieths of a second after the epoch.
std::uint32_t clockcalls = 0;
void fixedclock(std::uint32_t& seconds, std::uint32_t& millis) {
  ++clockcalls;
  // Splits 1194684 twentieths, or 59734200 ms, into 59734 s and 200 ms. tempname joins them again
  // and divides by 50, which gives back 0x123abc, padded to the seven digits 0123abc.
  seconds = 0x123abc * 50 / 1000;
  millis = 0x123abc * 50 % 1000;
}

std::set<std::string> taken;
bool intaken(const std::string& name) { return taken.count(name) != 0; }
bool nothingexists(const std::string&) { return false; }

class TempnameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clockcalls = 0;
    taken.clear();
    resettempname();
    settempnamehooks({fixedclock, intaken});
  }
  void TearDown() override {
    settempnamehooks({nullptr, nullptr});
    resettempname();
  }
};

TEST_F(TempnameTest, ExampleRunNamesAndClockReadOnce) {
  // Stem 0123abca and prefix mk make 10 characters, so the first 2 of the stem are cut to keep to
  // 8, leaving 23abca.
  EXPECT_EQ(tempname("/tmp", "mk", ".tmp"), "/tmp/mk23abca.tmp");
  EXPECT_EQ(tempname("/tmp", "mk", ".tmp"), "/tmp/mk23abcb.tmp");
  EXPECT_EQ(tempname("", "cc", ".tmp"), "cc23abcc.tmp");
  EXPECT_EQ(clockcalls, 1u);
}

// The letter moves on from row to row because the counter ignores the directory. "C:" gets no
// separator, as the colon already counts as one.
TEST_F(TempnameTest, DirectorySeparatorAddedOnlyWhenMissing) {
  struct {
    const char* dir;
    const char* name;
  } cases[] = {
      {"/tmp", "/tmp/mk23abca.tmp"},     {"/tmp/", "/tmp/mk23abcb.tmp"},
      {"C:\\TMP\\", "C:\\TMP\\mk23abcc.tmp"}, {"C:", "C:mk23abcd.tmp"},
      {"", "mk23abce.tmp"},             {"work", "work/mk23abcf.tmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(tempname(c.dir, "mk", ".tmp"), c.name) << c.dir;
}

// One letter gives 26 names and two give 676, so index 702 is the first with three. The leftmost
// letter moves fastest: after aa comes ba, and ab only follows za. Each added letter costs one
// more leading digit of the stem.
TEST_F(TempnameTest, CounterGrowsLettersAndCutsTheStem) {
  std::string names[704];
  for (auto& n : names) n = tempname("", "mk", ".tmp");
  EXPECT_EQ(names[0], "mk23abca.tmp");
  EXPECT_EQ(names[25], "mk23abcz.tmp");
  EXPECT_EQ(names[26], "mk3abcaa.tmp");  // the 27th name
  EXPECT_EQ(names[27], "mk3abcba.tmp");
  EXPECT_EQ(names[51], "mk3abcza.tmp");
  EXPECT_EQ(names[52], "mk3abcab.tmp");
  EXPECT_EQ(names[701], "mk3abczz.tmp");
  EXPECT_EQ(names[702], "mkabcaaa.tmp");
  EXPECT_EQ(std::set<std::string>(std::begin(names), std::end(names)).size(), 704u);
}

TEST_F(TempnameTest, CounterWrapsAfterFourLetters) {
  // All the names of one to four letters, 475254 in number. The next call turns zzzz into aaaa
  // instead of adding a fifth letter, so four-letter names come round again.
  const int total = 26 + 26 * 26 + 26 * 26 * 26 + 26 * 26 * 26 * 26;
  std::string name;
  for (int i = 0; i < total; ++i) name = tempname("", "c", ".t");
  EXPECT_EQ(name, "cabczzzz.t");  // stem 0123abczzzz, its last 7 characters
  EXPECT_EQ(tempname("", "c", ".t"), "cabcaaaa.t");
  EXPECT_EQ(tempname("", "c", ".t"), "cabcbaaa.t");
}

TEST_F(TempnameTest, ExistingNamesAreSkipped) {
  taken = {"/tmp/mk23abca.tmp", "/tmp/mk23abcb.tmp"};
  EXPECT_EQ(tempname("/tmp", "mk", ".tmp"), "/tmp/mk23abcc.tmp");
  // The skipped names used up a and b for good, so counting goes on from c.
  EXPECT_EQ(tempname("/tmp", "mk", ".tmp"), "/tmp/mk23abcd.tmp");
}

TEST_F(TempnameTest, StemFromTheClockWrapsLikeThirtyTwoBits) {
  resettempname();
  settempnamehooks({[](std::uint32_t& s, std::uint32_t& ms) {
                      // In 32 bits the sum is 704 + 46 = 750 ms, or 15 twentieths. The stem is
                      // then 000000f, and the first letter makes it 000000fa before the cut.
                      s = 4294968;  // s * 1000 wraps to 704
                      ms = 46;
                    },
                    intaken});
  EXPECT_EQ(tempname("", "mk", ".tmp"), "mk0000fa.tmp");
}

TEST_F(TempnameTest, LongPrefixKeepsEightCharacters) {
  // Seven prefix characters leave room for one of the stem's eight, and the cut keeps its end, the
  // counting letter.
  EXPECT_EQ(tempname("", "abcdefg", ".tmp"), "abcdefga.tmp");
  EXPECT_EQ(tempname("", "abcdefg", ".tmp"), "abcdefgb.tmp");
  // A prefix beyond 7 characters would hide the letters: it is cut.
  EXPECT_EQ(tempname("", "abcdefghij", ".tmp"), "abcdefgc.tmp");
}

class CreateTempfileTest : public TempnameTest {
 protected:
  void SetUp() override {
    TempnameTest::SetUp();
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/tempname_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    TempnameTest::TearDown();
  }
  std::string dir;
};

TEST_F(CreateTempfileTest, PlantedFileAndLinkAreNeverOpened) {
  // With every name reported free, tempname offers the occupied ones too, and only the exclusive
  // creation can turn them down. This is the case of a name taken between the choice and the
  // creation.
  settempnamehooks({fixedclock, nothingexists});
  const std::string planted = dir + "/mk23abca.tmp";
  const std::string link = dir + "/mk23abcb.tmp";
  const std::string victim = dir + "/victim";
  ASSERT_TRUE(host::createempty(planted));
  // The link points to a file that does not exist. An open that followed it would create victim,
  // which is looked for below.
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);

  std::string name;
  int err = -1;
  std::FILE* f = createtempfile(dir, "mk", ".tmp", name, err);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(name, dir + "/mk23abcc.tmp");
  EXPECT_EQ(std::fputs("data", f), 1);
  EXPECT_EQ(std::fclose(f), 0);
  EXPECT_FALSE(host::exists(victim));
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // No permission bit may be set for group or others.
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_size, 4);
  ASSERT_EQ(stat(planted.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(CreateTempfileTest, OtherFailureIsReported) {
  std::string name;
  int err = 0;
  // The missing directory gives ENOENT, not EEXIST, so the loop ends at the first name instead of
  // trying others forever.
  EXPECT_EQ(createtempfile(dir + "/missing", "cc", ".tmp", name, err), nullptr);
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(name, dir + "/missing/cc23abca.tmp");
}

}  // namespace
