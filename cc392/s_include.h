// The files a phase reads for a source: the source itself and every file
// reached from it through its include lines.
#ifndef CC392_S_INCLUDE_H
#define CC392_S_INCLUDE_H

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
/// as such (none).
struct include_cache {
  using lines = std::optional<std::vector<include_line>>;
  std::unordered_map<std::string, lines> files[2];  ///< by include_lang
};

/// `source` (in the host's form) and every file reached from it, each
/// once, in the order first reached; files that cannot be read are left
/// out (so is `source` itself). A name is looked for in turn in:
/// - C, "name": the directory of the file that names it, the source's
///   directory, then `dirs` (the -I directories) in order;
/// - C, <name>: `dirs` in order;
/// - assembler: the directory of the file that names it, the source's
///   directory, then the current directory.
/// The first place that holds the file wins. Names found are joined and
/// cleaned of "." and ".." parts; an absolute name is taken as it is.
/// Cycles end because each file is followed once.
std::vector<std::string> include_files(include_cache& cache, const std::string& source,
                                       include_lang lang,
                                       const std::vector<std::string>& dirs);

#endif
