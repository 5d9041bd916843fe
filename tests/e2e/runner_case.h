// The end-to-end case file: parsing, output normalization and comparison.
// No system calls here, so the whole of it is unit-tested.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

/// A mistake in a case file (not a failing case): reported with its line.
struct caseerror : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct casefile {
  std::string name;     ///< relative to the work directory
  std::string content;  ///< verbatim (CR LF line ends for crlf), final line end dropped for noeol
};

struct expectedoutput {
  std::string text;  ///< exact text, or one regex per line
  bool regex = false;
};

struct testcase {
  std::string description;  ///< the free text before the first section
  std::vector<casefile> files;
  std::vector<std::string> env;  ///< "NAME=VALUE" or "-NAME", in order
  std::string run;
  expectedoutput out;  ///< an absent section means: must be empty
  expectedoutput err;
  int status = 0;
  bool keeptmp = false;
  /// Programs the case runs beside ours (GNU make, clangd ...): the case is
  /// skipped, with the reason, where one is not installed.
  std::vector<std::string> needs;
};

/// Parses the text of a case file; throws caseerror.
testcase parsecase(const std::string& text);

/// The paths that stand behind @WORK@, @BIN@, @SIMBIN@ and @ETC@.
struct placeholders {
  std::vector<std::pair<std::string, std::string>> paths;  ///< {"@WORK@", "/tmp/..."}

  /// Replaces each placeholder in `s` by its path (for env values).
  std::string fill(const std::string& s) const;
  /// Replaces each path in `s` by its placeholder, longest path first.
  std::string mask(const std::string& s) const;
};

/// Temporary names get @T1@, @T2@, ... in order of first appearance; one
/// instance is shared by stdout and stderr so a name keeps its number.
struct tempnamer {
  std::map<std::string, int> seen;
  std::string mask(const std::string& s);
};

/// The base environment of every case with the case's own lines applied.
std::vector<std::string> buildenv(const testcase& c, const placeholders& p,
                                  const std::vector<std::string>& passthrough);

/// Compares actual (already normalized) output with the expected one.
/// Returns an empty text when they agree, otherwise a readable report.
std::string compare(const std::string& what, const expectedoutput& want, const std::string& got);

/// Makes control characters visible in a report line.
std::string visible(const std::string& line);

}  // namespace e2e
