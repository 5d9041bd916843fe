// What a command reports. Each command is handed the name of a file of
// its own in the environment variable MK392_DEPFILE; a program that knows
// it appends lines to that file, in the form of the dependency lines that
// compilers write (gcc -MD -MF, clang):
//
//   OUTPUT ...: FILE FILE ...   the files read to make the outputs
//   .ABSENT: FILE ...           places looked at that held no file
//   .OUTPUT: FILE ...           files the command wrote
//   .PROGRAM: NAME ...          programs it ran (as it started them)
//   .ENV: NAME ...              environment variables that decide its outputs
//
// Names are separated by blanks (spaces or tabs). A line that ends in a
// backslash goes on in the next. Backslashes before a blank, a colon, a
// '#' or the line end are halved, and an odd one escapes that character
// (`my\ file.h` is "my file.h", `dir\\` is "dir\"); any other backslash is
// part of the name as written (`inc\x.h`, `a\\b.h`). `$$` is one '$'. A
// line without a colon, without an output or with a second colon is
// skipped; so is a line whose only output is another word of a dot and
// capital letters (kept for kinds to come). A CR before the line end
// belongs to the line end. The lines of -MP (`x.h:`) name no file.
#ifndef MK392_KEEPSTATE_REPORT_H
#define MK392_KEEPSTATE_REPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host.h"
#include "reportname.h"

/// A report file larger than this is not read: no program reports that
/// much, and a file of any size is quickly made.
inline constexpr std::uint64_t reportlimit = std::uint64_t{64} << 20;

/// What a command did with a reported name.
enum class reportkind : unsigned char {
  read,    ///< it read the file
  absent,  ///< it looked there and found nothing
  output,  ///< it wrote the file
};

/// One reported name and what was done with it.
struct reportedfile {
  std::string name;
  reportkind kind;

  bool operator==(const reportedfile& o) const { return name == o.name && kind == o.kind; }
};

/// What a target's commands reported, gathered from their reports: every
/// name once, in order of first appearance. A name reported in several
/// kinds has the strongest: output over read (a file the commands wrote
/// and then read is theirs), read over absent (a file that one command
/// did not find and another then made and read).
class reportfiles {
 public:
  /// Adds the names of the lines of `text`.
  void parse(std::string_view text);
  /// Adds the names of the report file `name` when it is a regular file
  /// of at most reportlimit bytes; a file that is not there is a report of
  /// nothing. Whatever stands in its place is never followed, waited for
  /// or read (host::readregular); `err` says why one could not be read.
  host::regularread read(const std::string& name, int& err);

  /// Every name with its kind.
  const std::vector<reportedfile>& entries() const { return list; }
  /// The names of one kind, in order.
  std::vector<std::string> names(reportkind kind) const;
  /// The files read.
  std::vector<std::string> files() const { return names(reportkind::read); }
  /// The programs and the environment variables reported (.PROGRAM,
  /// .ENV), in order of first appearance, each once. They are no files
  /// of the target's: the result cache keys on them.
  const std::vector<std::string>& programs() const { return ran; }
  const std::vector<std::string>& variables() const { return used; }
  /// How many lines were skipped as malformed.
  std::size_t skipped() const { return bad; }

 private:
  void add(std::string name, reportkind kind);

  std::vector<reportedfile> list;
  std::unordered_map<std::string, std::size_t> place;  ///< a name's index in list
  std::size_t bad = 0;
  std::vector<std::string> ran, used;
};

#endif
