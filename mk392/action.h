// Running the commands of a rule: inline files, temporary command files and
// nested make runs.
#ifndef MK392_ACTION_H
#define MK392_ACTION_H

#include <cstddef>
#include <string>
#include <vector>

#include "grammar.h"
#include "host.h"

/// Runs `cmds` for the target `targetname` (nullptr: .INIT and .DONE).
/// 1 when a command failed under -k and the target is abandoned, else 0.
int runcommands(const std::vector<command*>& cmds, const std::string* targetname);

/// The directory for temporary files: TMPDIR, else the current directory.
std::string tempdir();

/// Removes quoting in place: quotes go, backslashes before a quote or a
/// backslash go.
void unquote(std::string& text);

/// The quote treatment of a command that begins with makeprog.
std::string quoteformake(std::string text);

/// Runs the words as a nested make in this process; a run nested deeper
/// than maxnestedlevels ends the program.
void nestedmake(std::vector<std::string>& words);
constexpr int maxnestedlevels = 100;

// ---- Pieces of the runner, also used by the tests -------------------------

/// The command line rebuilt from its words: joined by single blanks (an
/// empty word still adds its blank).
std::string joinwords(const std::vector<std::string>& words);

/// The inline-file reference of words[i]: false when the word holds no
/// "<<". Otherwise `head` is the text before the "<<" and `tag` the text
/// after it, or the next word when nothing follows (that word becomes
/// empty). Ends the run with "<< requires a tag name" when there is no
/// next word.
bool inlineref(std::vector<std::string>& words, std::size_t i, std::string& head,
               std::string& tag);

/// The names of the inline files of one command. Whatever is still listed
/// is removed when the set goes away, also when the run ends meanwhile.
struct inlineset {
  std::vector<std::string> names;
  inlineset() = default;
  inlineset(const inlineset&) = delete;
  inlineset& operator=(const inlineset&) = delete;
  ~inlineset() { removeall(); }
  void removeall();
};

/// Writes (or under -n shows) the inline text that follows cmds[cursor]
/// up to the line beginning with `tag` and returns the file's name. The
/// cursor ends on the terminating line (or the last line of the list).
std::string inlinefile(const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag, inlineset& files);

/// Runs the command through a temporary command file when word 0 is the
/// program named by TMP_CCPROG and its arguments are long; false when it
/// declines.
bool cmdfile(const std::vector<std::string>& words, host::childstatus& result);

#endif
