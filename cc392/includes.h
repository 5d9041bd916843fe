// The files a phase reads for a source: the source itself and every file
// reached from it through its include lines.
#ifndef CC392_INCLUDES_H
#define CC392_INCLUDES_H

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// Which lines of a file name other files.
enum class include_lang {
  c,          ///< #include "name" and #include <name>
  assembler,  ///< the controls INCLUDE(name) and IC(name) on "$" lines
};

/// A line that names another file.
struct include_line {
  std::string name;  ///< as written, with '\' as the host's separator
  bool angled;       ///< #include <name>: only the -I directories
};

/// The lines of `text` that name files, in order. Every such line counts,
/// whatever conditional compilation or comment it stands in: the result
/// is a superset of what the phase reads. A C line must begin with "#"
/// (after blanks); an assembler control line with "$".
std::vector<include_line> include_lines(const std::string& text, include_lang lang);

/// What the files read in one run name: each file is read once, also
/// when several sources reach it. A file that cannot be read is noted
/// as such (no lines), and whether nothing is there at all (missing).
struct include_cache {
  using lines = std::optional<std::vector<include_line>>;
  struct entry {
    lines text;
    bool missing = false;
  };
  std::unordered_map<std::string, entry> files[2];  ///< by include_lang
};

/// What one source reaches.
struct include_scan {
  /// The source and the files it includes, each once, in the order first
  /// reached.
  std::vector<std::string> files;
  /// The places looked at that held no file, each once, in order: those
  /// before the place that held a name, and all of them for a name that
  /// none held. A file that appears in one of them later would be read.
  std::vector<std::string> absent;
};

/// `source` (in the host's form) and every file reached from it; files
/// that cannot be read are left out (so is `source` itself, and then
/// nothing is reported). A name is looked for in turn in:
/// - C, "name": the directory of the file that names it, the source's
///   directory, then `dirs` (the -I directories) in order;
/// - C, <name>: `dirs` in order;
/// - assembler: the directory of the file that names it, the source's
///   directory, then the current directory.
/// The first place that holds the file wins. Names found are joined and
/// cleaned of "." and ".." parts; an absolute name is taken as it is.
/// Cycles end because each file is followed once.
include_scan include_files(include_cache& cache, const std::string& source, include_lang lang,
                           const std::vector<std::string>& dirs);

#endif
