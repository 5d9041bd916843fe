#include "toolstart.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host.h"
#include "id.h"

namespace {

/// Collects what is written to standard error while it lives.
class stderrcapture {
 public:
  stderrcapture() {
    std::fflush(stderr);
    saved = dup(2);
    file = std::tmpfile();
    dup2(fileno(file), 2);
  }
  std::string finish() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
  }

 private:
  int saved;
  std::FILE* file;
};

int usagecalls = 0;
std::FILE* usagestream = nullptr;
void usage(std::FILE* stream) {
  ++usagecalls;
  usagestream = stream;
}

/// Keeps the variables the tests change as they were.
class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : names) {
      std::string v;
      bool had = host::getenv(n, v);
      saved.push_back({n, had, v});
    }
  }
  void TearDown() override {
    for (const auto& s : saved) {
      if (s.had)
        host::setenv(s.name, s.value);
      else
        host::unsetenv(s.name);
    }
  }
  struct entry {
    std::string name;
    bool had;
    std::string value;
  };
  static constexpr const char* names[] = {"COPYRIGHT", "WSTUBVRT", "LOAD386"};
  std::vector<entry> saved;
};

using ToolstartTest = EnvTest;

TEST_F(ToolstartTest, FlagsAndBannerSuppression) {
  struct {
    std::vector<const char*> words;
    const char* copyright;  // nullptr: not set
    bool header;
    bool usage;
    bool stop;
  } cases[] = {
      {{"mk392"}, nullptr, true, false, false},
      {{"mk392", "-f", "x"}, "VORTANE", false, false, false},
      {{"mk392"}, "vortane", true, false, false},
      {{"mk392"}, "VORTANE ", true, false, false},
      {{"mk392"}, "", true, false, false},
      {{"mk392", "-V"}, "VORTANE", true, false, true},
      {{"mk392", "-?"}, "VORTANE", false, true, true},
      {{"mk392", "-?"}, nullptr, true, true, true},
      {{"mk392", "-?", "x", "-V"}, "VORTANE", true, true, true},
      {{"mk392", "-V", "-?"}, nullptr, true, true, true},
      {{"mk392", "-f", "-V"}, "VORTANE", true, false, true},  // an option's argument counts
      {{"mk392", "-nV", "-v", "-??", "-V2"}, "VORTANE", false, false, false},
      {{"-V"}, "VORTANE", false, false, false},  // word 0 is the program
  };
  for (const auto& c : cases) {
    if (c.copyright)
      ASSERT_TRUE(host::setenv("COPYRIGHT", c.copyright));
    else
      host::unsetenv("COPYRIGHT");
    usagecalls = 0;
    usagestream = nullptr;
    stderrcapture capture;
    startresult r = toolstart(static_cast<int>(c.words.size()), c.words.data(), usage);
    std::string err = capture.finish();
    std::string label = c.words.back() + std::string(" COPYRIGHT=") +
                        (c.copyright ? c.copyright : "(unset)");
    EXPECT_EQ(err, c.header ? headertext() : "") << label;
    EXPECT_EQ(usagecalls, c.usage ? 1 : 0) << label;
    if (c.usage) {
      EXPECT_EQ(usagestream, stdout) << label;
    }
    EXPECT_EQ(r, c.stop ? startresult::stop : startresult::cont) << label;
  }
}

TEST_F(ToolstartTest, VersionStopsWithoutBannerSuppression) {
  host::unsetenv("COPYRIGHT");
  const char* words[] = {"cc392", "a.c", "-V"};
  stderrcapture capture;
  EXPECT_EQ(toolstart(3, words, nullptr), startresult::stop);
  EXPECT_EQ(capture.finish(), headertext());
}

using AddchildenvTest = EnvTest;

TEST_F(AddchildenvTest, EntriesReplaceEarlierValuesAndReachChildren) {
  ASSERT_TRUE(host::setenv("COPYRIGHT", "someone"));
  ASSERT_TRUE(host::setenv("WSTUBVRT", "LOUD"));
  host::unsetenv("LOAD386");
  ASSERT_TRUE(addchildenv());
  std::string v;
  ASSERT_TRUE(host::getenv("COPYRIGHT", v));
  EXPECT_EQ(v, "VORTANE");
  ASSERT_TRUE(host::getenv("WSTUBVRT", v));
  EXPECT_EQ(v, "QUIET");
  ASSERT_TRUE(host::getenv("LOAD386", v));
  EXPECT_EQ(v, "QUIET");
  host::childstatus s = host::runshell(
      "test \"$COPYRIGHT/$WSTUBVRT/$LOAD386\" = VORTANE/QUIET/QUIET");
  EXPECT_TRUE(s.started);
  EXPECT_EQ(s.status, 0);
}

}  // namespace
