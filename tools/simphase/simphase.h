// Simulated phase programs: the logic without the disk.
//
// m392, c392, a392, l392, ihex392, ieee392 and srec392 stand in for the
// toolchain's phase programs in tests and in the example build. One source
// serves all seven; the program's identity is the base name it was started
// under. Everything here is pure so that the unit tests need no files.
#ifndef TOOLS_SIMPHASE_SIMPHASE_H
#define TOOLS_SIMPHASE_SIMPHASE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simphase {

enum class phase { m392, c392, a392, l392, ihex392, ieee392, srec392 };

/// The phase of a program name ("c392"), none for any other name.
std::optional<phase> phasebyname(std::string_view name);

/// True for the three object formatters, which take their words directly.
bool isformatter(phase p);

/// The last component of a path ('/' separates).
std::string basename(std::string_view path);

/// The file name of `path`: the directories up to its last '\', '/' or
/// ':' dropped.
std::string filepart(std::string_view path);

/// The file part of `path` with the text from its last '.' replaced by
/// `ext`.
std::string baseext(std::string_view path, std::string_view ext);

/// The lines of an argument file: '\n' ends a line, a last line without
/// one still counts, nothing else is special.
std::vector<std::string> splitlines(std::string_view text);

/// True when the name's last component has the form of a driver's
/// temporary file (cc or mk, hex digits, letters, ".tmp").
bool istempname(std::string_view path);

/// One argument file the program read: its name and lines.
struct argfile {
  std::string name;
  std::vector<std::string> lines;
};

/// The log line (without its newline): the program name, each word after
/// a blank, then " {lines joined by blanks}" for each argument file read.
std::string logline(std::string_view prog, const std::vector<std::string>& words,
                    const std::vector<argfile>& files);

/// A rule of SIM392_STATUS or SIM392_SLEEP: `prog=VALUE` or
/// `prog/TEXT=VALUE`.
struct rule {
  std::string prog;
  std::string text;  ///< empty: no condition
  std::string value;
};

/// Splits a comma-separated rule list; none when a rule has no '=' or no
/// program name.
std::optional<std::vector<rule>> parserules(std::string_view list);

/// The first rule for `prog` whose TEXT (if any) occurs in one of `texts`.
const rule* findrule(const std::vector<rule>& rules, std::string_view prog,
                     const std::vector<std::string>& texts);

/// What one call reads and writes, decided from its arguments (the words,
/// or the argument file's lines in place of "-f FILE" / "@FILE").
struct plan {
  std::vector<std::string> inputs;
  std::vector<bool> optional;  ///< per input: may be missing (libraries)
  std::string output;
  std::string mode;  ///< l392: "LNK" or "LOC"
};

/// The plan of a phase; none when no input file is named.
std::optional<plan> planfor(phase p, const std::vector<std::string>& args);

/// One input of a text output: its name and its content, or none when it
/// does not exist (only libraries may be missing).
struct input {
  std::string name;
  std::optional<std::string> content;
};

/// The text output of m392, c392, a392 and l392: a header line, a mode
/// line for l392, then for each input a line naming it by its file part
/// and its content. Temporary names are shown as "<tmp>". So the content
/// of a chain depends neither on the names the driver happened to choose
/// nor on the directories the files lie in.
std::string textoutput(std::string_view prog, std::string_view mode,
                       const std::vector<input>& inputs);

/// Intel HEX: 16-byte data records from address 0, extended linear address
/// records at each 64K boundary, the end record ":00000001FF".
std::string intelhex(std::string_view data);

/// Motorola S-records: S0 header "sim392", S1 records (S2 when the data
/// passes 64K) of 16 bytes from address 0, S9 (S8) end record.
std::string srecord(std::string_view data);

/// The IEEE-695-like absolute file: MB record, LD records of up to 127
/// bytes, ME record (layout in README.md).
std::string ieeeabs(std::string_view data);

/// The two's complement checksum of one Intel HEX record's bytes.
std::uint8_t hexchecksum(const std::vector<std::uint8_t>& bytes);

/// The ones' complement checksum of one S-record's count, address and data.
std::uint8_t srecchecksum(const std::vector<std::uint8_t>& bytes);

}  // namespace simphase

#endif
