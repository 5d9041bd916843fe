/*
 * Runs the line functions on real files and compares the pieces, messages and bytes that result.
 * Cases that need a file keep its name in path_, which TearDown uses to remove it. Reading cases
 * go through with(), which writes the raw text and reopens it with file_open; the caller closes
 * the stream.
 */
#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "progexit.h"

namespace {

/// A file name of this test process: the cases run in parallel.
std::string scratch_name() {
  return ::testing::TempDir() + "textfile_test." + std::to_string(::getpid()) + ".txt";
}

/// A file holding `text`, removed at the end of the test.
class file_test : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  textfile with(const std::string& text) {
    path_ = scratch_name();
    // Binary mode keeps each CR and LF as given. The unnamed stream is destroyed at the end of
    // this statement, so the text is on file before file_open reads it.
    std::ofstream(path_, std::ios::binary) << text;
    return textfile{file_open(path_, "r")};
  }
  std::string path_;
};

TEST_F(file_test, long_lines_come_in_pieces_that_stay_valid) {
  std::string longline = std::string(999, 'a') + std::string(999, 'b') + "cc";
  // The newline after the 999 x's is taken together with that piece, so the two newlines give one
  // empty line, not two.
  textfile f = with(longline + "\n" + std::string(999, 'x') + "\n\nlast");
  std::optional<std::string> p1 = file_getline(f);
  std::optional<std::string> p2 = file_getline(f);
  std::optional<std::string> p3 = file_getline(f);
  std::optional<std::string> exact = file_getline(f);
  std::optional<std::string> empty = file_getline(f);
  std::optional<std::string> last = file_getline(f);
  EXPECT_EQ(p1, std::string(999, 'a'));
  EXPECT_EQ(p2, std::string(999, 'b'));
  EXPECT_EQ(p3, "cc");
  EXPECT_EQ(exact, std::string(999, 'x')) << "a line of 999 characters is one piece";
  EXPECT_EQ(empty, "");
  EXPECT_EQ(last, "last") << "a last line without its line end";
  EXPECT_FALSE(file_getline(f).has_value());
  file_close(f.stream, false);
}

TEST_F(file_test, cr_before_the_line_end_belongs_to_the_line_end) {
  const std::string full(999, 'a');
  const std::string short_by_one(998, 'a');
  struct row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // In the last row skip_line_end reads the first CR, finds another CR instead of a newline,
  // pushes that one back and sets held_cr. The next piece starts with the held CR, and textgetc
  // folds the remaining CR LF into its line end, which leaves "\r" and then "z".
  const row rows[] = {
      {"CR LF lines", "main.obj\r\nled.obj\r\n", {"main.obj", "led.obj"}},
      {"empty CR LF lines", "\r\n\r\n", {"", ""}},
      {"a CR inside a line stays", "a\rb\r\r\n", {"a\rb\r"}},
      {"a CR at the end of the file stays", "a\r", {"a\r"}},
      {"999 characters and CR LF are one piece", full + "\r\nnext", {full, "next"}},
      {"998 characters and CR LF", short_by_one + "\r\n", {short_by_one}},
      {"a CR as the 999th character", short_by_one + "\rx\n", {short_by_one + "\r", "x"}},
      {"a CR after a full piece begins the next", full + "\rx\n", {full, "\rx"}},
      {"a CR after a full piece at the end", full + "\r", {full, "\r"}},
      {"CR CR LF after a full piece", full + "\r\r\nz", {full, "\r", "z"}},
  };
  for (const row& r : rows) {
    // Each row overwrites the same scratch file, which the previous pass has closed.
    textfile f = with(r.text);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = file_getline(f)) lines.push_back(*line);
    file_close(f.stream, false);
    EXPECT_EQ(lines, r.lines) << r.name;
  }
}

TEST_F(file_test, dash_is_standard_input_and_output) {
  EXPECT_EQ(file_open("-", "r"), stdin);
  EXPECT_EQ(file_open("-", "w"), stdout);
  // Both streams must survive these calls, since the test framework goes on printing to standard
  // output.
  file_close(stdin, false);
  file_close(stdout, true);
}

TEST_F(file_test, open_failures_are_fatal) {
  // The directory is missing, not just the file, so that opening for writing fails too.
  const std::string missing = ::testing::TempDir() + "no/such/dir/f";
  for (const char* mode : {"r", "w"}) {
    ::testing::internal::CaptureStderr();
    // Starts at a value other than 2, so a file_open that returns normally fails the check below.
    int status = 0;
    try {
      file_open(missing, mode);
    } catch (const progexit& e) {
      status = e.status;
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, std::string("cc392: ") +
                       (mode[0] == 'r' ? "cannot open" : "cannot create") +
                       " \"" + missing + "\"\n");
  }
}

TEST_F(file_test, putline_ends_each_line) {
  path_ = scratch_name();
  std::FILE* f = file_open(path_, "w");
  file_putline(f, "one");
  file_putline(f, "");
  // Closing flushes the buffered lines; the file is read back only after that.
  file_close(f, true);
  std::ifstream in(path_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "one\n\n");
}

}  // namespace
