/*
 * Checks what toolstart prints, on which stream, and whether it lets the program go on, then
 * checks the variables addchildenv leaves for children. Output is caught at the descriptor level
 * by pointing stdout or stderr at a temporary file during the call. Both groups of tests change
 * the environment of the test process itself, so their shared fixture records the three variables
 * first and restores them afterwards.
 */
#include "toolstart.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host.h"
#include "id.h"

namespace {

/// Collects what is written to a standard stream (1 or 2) while it lives.
class capture {
 public:
  // Text still buffered is flushed first, or it would end up in the capture. The duplicate in
  // saved keeps the original target open so that finish can put it back.
  explicit capture(int fd) : fd(fd), stream(fd == 1 ? stdout : stderr) {
    std::fflush(stream);
    saved = dup(fd);
    file = std::tmpfile();
    dup2(fileno(file), fd);
  }
  // Ends the redirection and must be called once for each object, as there is no destructor to do
  // it. The flush has to come before the descriptor is restored, or buffered text would go to the
  // original target and be missing from the result.
  std::string finish() {
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
    std::string text;
    std::rewind(file);
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
  }

 private:
  int fd;
  std::FILE* stream;
  int saved;
  std::FILE* file;
};

int usagecalls = 0;
std::FILE* usagestream = nullptr;
void usage(std::FILE* stream) {
  ++usagecalls;
  // Only the stream is recorded and nothing is written, so the captured text holds the header
  // alone.
  usagestream = stream;
}

/// Keeps the variables the tests change as they were.
class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : names) {
      std::string v;
      // had tells an unset variable from an empty one, and TearDown unsets the former.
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
  enum header { none, err, out };
  struct {
    std::vector<const char*> words;
    const char* copyright;  // nullptr: not set
    header where;
    bool usage;
    startresult result;
  } cases[] = {
      {{"mk392"}, nullptr, err, false, startresult::cont},
      {{"mk392", "-f", "x"}, "VORTANE", none, false, startresult::cont},
      {{"mk392"}, "vortane", err, false, startresult::cont},
      {{"mk392"}, "VORTANE ", err, false, startresult::cont},
      {{"mk392"}, "", err, false, startresult::cont},
      {{"mk392", "-V"}, "VORTANE", err, false, startresult::stop},
      {{"mk392", "-?"}, "VORTANE", none, true, startresult::stop},
      {{"mk392", "-?"}, nullptr, err, true, startresult::stop},
      {{"mk392", "-?", "x", "-V"}, "VORTANE", err, true, startresult::stop},
      {{"mk392", "-V", "-?"}, nullptr, err, true, startresult::stop},
      {{"mk392", "-f", "-V"}, "VORTANE", err, false, startresult::stop},  // an option's argument counts
      {{"mk392", "-nV", "-v", "-??", "-V2"}, "VORTANE", none, false, startresult::cont},
      {{"-V"}, "VORTANE", none, false, startresult::cont},  // word 0 is the program
      // The long forms end the run with status 0.
      {{"mk392", "--help"}, "VORTANE", none, true, startresult::done},
      {{"mk392", "x", "--help"}, nullptr, err, true, startresult::done},
      {{"mk392", "--version"}, "VORTANE", out, false, startresult::done},
      {{"mk392", "--version"}, nullptr, out, false, startresult::done},
      {{"mk392", "--help", "--version"}, nullptr, out, true, startresult::done},
      {{"mk392", "-f", "--version"}, "VORTANE", out, false, startresult::done},
      // -V and -? decide alone when they are given.
      {{"mk392", "--version", "-?"}, "VORTANE", none, true, startresult::stop},
      {{"mk392", "-V", "--help"}, "VORTANE", err, false, startresult::stop},
      {{"mk392", "--Help", "-help", "--versions", "--", "-version"}, "VORTANE", none, false,
       startresult::cont},
  };
  for (const auto& c : cases) {
    if (c.copyright)
      ASSERT_TRUE(host::setenv("COPYRIGHT", c.copyright));
    else
      host::unsetenv("COPYRIGHT");
    usagecalls = 0;
    usagestream = nullptr;
    capture errcapture(2);
    capture outcapture(1);
    startresult r = toolstart(static_cast<int>(c.words.size()), c.words.data(), usage);
    // Both streams are restored before the first check, so that a failure message reaches the real
    // output and not the capture.
    std::string out = outcapture.finish();
    std::string err = errcapture.finish();
    std::string label;
    for (const char* w : c.words) label += std::string(w) + " ";
    label += std::string("COPYRIGHT=") + (c.copyright ? c.copyright : "(unset)");
    // The local strings err and out hide the enumerators of the same names, which is why those are
    // written with header:: here.
    EXPECT_EQ(err, c.where == header::err ? headertext() : "") << label;
    EXPECT_EQ(out, c.where == header::out ? headertext() : "") << label;
    EXPECT_EQ(usagecalls, c.usage ? 1 : 0) << label;
    if (c.usage) {
      // The usage text was asked for, so it belongs on standard output even when the header goes
      // to standard error.
      EXPECT_EQ(usagestream, stdout) << label;
    }
    EXPECT_EQ(r, c.result) << label;
  }
}

TEST_F(ToolstartTest, VersionStopsWithoutBannerSuppression) {
  host::unsetenv("COPYRIGHT");
  const char* words[] = {"cc392", "a.c", "-V"};
  capture errcapture(2);
  // Without -? or --help the usage printer is not needed, and nullptr is accepted.
  EXPECT_EQ(toolstart(3, words, nullptr), startresult::stop);
  EXPECT_EQ(errcapture.finish(), headertext());
}

using AddchildenvTest = EnvTest;

TEST_F(AddchildenvTest, EntriesReplaceEarlierValuesAndReachChildren) {
  // Two variables start with other values and one starts unset, so both replacing and adding are
  // covered.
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
  // A real shell compares the three values, which shows that they reach a child and not just
  // getenv in this process. Status 0 means that they match.
  host::childstatus s = host::runshell(
      "test \"$COPYRIGHT/$WSTUBVRT/$LOAD386\" = VORTANE/QUIET/QUIET");
  EXPECT_TRUE(s.started);
  EXPECT_EQ(s.status, 0);
}

}  // namespace
