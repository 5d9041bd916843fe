// The compile database of a run (mk392 --compdb): the C compiles of the
// goals, as clang tools such as clangd read them, worked out from the
// plan without running anything.
#ifndef MK392_COMPDB_H
#define MK392_COMPDB_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct mainrun;

/// The JSON compile database of every C compile command of `goals`, out of
/// date or not: an array with one object (directory, file, arguments) a
/// line, `directory` in each. The targets are those of the plan that are
/// made by commands of their own rule or of a suffix rule; each of their
/// commands is expanded with the target's local macros ($? empty and $!
/// the whole dependency list, as when nothing is newer), its inline files
/// read but not written, and a command whose program word has the file
/// part "cc392" is handed to cc392's own reading of a command line, with
/// `cc392opt` as the value of CC392OPT. A line that runs through the shell
/// is cut into its commands as the shell cuts it (pipelines, lists,
/// redirections), and a `cd DIR` in it moves the directory of the entries
/// after it. A nested make (a command whose program is MAKE's value or
/// mk392, also in a shell line after a `cd`) is followed: the nested run
/// answers --compdb in its own directory into run.compdb, the list of the
/// outermost run. A line that cc392 would refuse gives a warning and no
/// entry, and so does an entry that is not UTF-8 (JSON text is Unicode).
std::string compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                            const std::string& directory,
                            const std::optional<std::string>& cc392opt);

/// The same text, handed to `write` in pieces once every entry is found
/// (the warnings come before it).
void compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                     const std::string& directory,
                     const std::optional<std::string>& cc392opt,
                     const std::function<void(std::string_view)>& write);

/// The entries of `goals` as compiledatabase finds them, appended to
/// `entries`; those of nested makes go to run.compdb.
void compiledatabase(mainrun& run, const std::vector<std::string>& goals,
                     const std::string& directory,
                     const std::optional<std::string>& cc392opt, std::vector<std::string>& entries);

/// One simple command of a shell line: its words as the shell hands them
/// to the program, and the directory it runs in.
struct shellcommand {
  std::vector<std::string> words;
  std::string dir;
};

/// The simple commands of a command line that runs through /bin/sh, cut as
/// the shell cuts it: at | || && ; & and line ends, quotes and backslashes
/// removed, redirections and their files left out, and a `cd DIR` moving
/// the directory (from `start`) of the commands after it, within its
/// parentheses. Keywords (then, do, ...) and assignments before a program
/// are left out. Expansions ($, `) stay as written.
std::vector<shellcommand> shellcommands(const std::string& line, const std::string& start);

/// The JSON text of a compile database of `entries`, one a line.
std::string compdbtext(const std::vector<std::string>& entries);
/// The same text, handed to `write` an entry at a time.
void compdbtext(const std::vector<std::string>& entries,
                const std::function<void(std::string_view)>& write);

#endif
