// What a command reports reading. Each command is handed the name of a
// file of its own in the environment variable MK392_DEPFILE; a program
// that knows it appends to that file one line for each output it makes:
//
//   OUTPUT: FILE FILE ...
//
// the output, a colon and the files it read, separated by blanks (spaces
// or tabs). A backslash before a blank, a backslash or a colon makes that
// character part of the name (`C\:\\inc\\my\ file.h` is C:\inc\my file.h);
// before any other character it stands for itself. A line with no colon,
// no output, a second colon or a backslash at its end is skipped. A CR
// before the line end belongs to the line end.
#ifndef MK392_KEEPSTATE_REPORT_H
#define MK392_KEEPSTATE_REPORT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// The environment variable that names a command's report file.
inline constexpr const char* reportvariable = "MK392_DEPFILE";

/// The files that a target's commands reported reading, gathered from
/// their reports: every file of every line, in order of first appearance,
/// each once.
class reportfiles {
 public:
  /// Adds the files of the lines of `text`.
  void parse(std::string_view text);
  /// Adds the files of the report file `name`; a file that is not there is
  /// a report of nothing. False (adding nothing) when it cannot be read.
  bool read(const std::string& name);

  const std::vector<std::string>& files() const { return list; }
  /// How many lines were skipped as malformed.
  std::size_t skipped() const { return bad; }

 private:
  std::vector<std::string> list;
  std::unordered_set<std::string> seen;
  std::size_t bad = 0;
};

#endif
