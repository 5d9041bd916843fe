// Running the commands of a rule: inline files, temporary command files and
// nested make runs.
#ifndef MK392_ACTION_H
#define MK392_ACTION_H

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"
#include "host.h"

struct commandrun;
struct diskinterface;
class makerun;
struct readrun;

struct commandreports;

/// Runs `cmds` for the target `targetname` (nullptr: .INIT and .DONE), one
/// after another (sequence.cpp). 1 when a command failed under -k and the
/// target is abandoned, else 0. A failure that ends the run stops it.
/// `reports`: when given, each program started gets a report file, and
/// what the commands reported reading is added to it.
int runcommands(commandrun& run, const std::vector<command*>& cmds, const std::string* targetname,
                commandreports* reports = nullptr);

/// Removes the file of the target `name` unless it is precious; the message
/// that reports it ("NAME removed." or "NAME could not be removed.", to go
/// after "mk392: "), empty when there is nothing to report.
std::string removetargetfile(makerun& run, const std::string& name);

/// The directory for temporary files: TMPDIR, else the current directory.
std::string tempdir();

/// Removes quoting in place: quotes go, backslashes before a quote or a
/// backslash go.
void unquote(std::string& text);

/// The quote treatment of a command that begins with makeprog.
std::string quoteformake(std::string text);

/// Runs the words as a nested make of `run` in this process, the way the
/// run was handed (commandrun::nestedflow); a run nested deeper than
/// maxnestedlevels ends the program.
void nestedmake(commandrun& run, std::vector<std::string>& words);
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
bool inlineref(const readrun& run, std::vector<std::string>& words, std::size_t i,
               std::string& head, std::string& tag);

/// The names of the inline files of one command. Whatever is still listed
/// is removed when the set goes away, also when the run ends meanwhile.
struct inlineset {
  std::vector<std::string> names;
  /// The disk of the run that wrote them, which forgets what it knew once
  /// they are removed.
  diskinterface* disk = nullptr;
  inlineset() = default;
  inlineset(const inlineset&) = delete;
  inlineset& operator=(const inlineset&) = delete;
  ~inlineset() { removeall(); }
  void removeall();
};

/// Writes (or under -n shows) the inline text that follows cmds[cursor]
/// up to the line beginning with `tag` and returns the file's name. The
/// cursor ends on the terminating line (or the last line of the list).
std::string inlinefile(readrun& run, const std::vector<command*>& cmds, std::size_t& cursor,
                       const std::string& tag, inlineset& files);

/// True when the command runs through a temporary command file: word 0 is
/// the program named by TMP_CCPROG and its arguments are long.
bool cmdfileneeded(readrun& run, const std::vector<std::string>& words);

/// The notice "mk392: using temporary file" and its newline.
std::string cmdfilenotice();

/// For a command that takes a temporary command file (cmdfileneeded):
/// writes the file and gives the words to run instead (the program, its
/// option, the file's name) and the file's name.
std::vector<std::string> writecmdfile(readrun& run, const std::vector<std::string>& words,
                                      std::string& name);

// ---- The handling of one command, piece by piece ---------------------------
// The sequence of a target's commands (sequence.h) puts these together.

/// A command of a target made ready to run.
struct readycommand {
  inlineset files;                 ///< its inline files
  std::string expanded;            ///< the text after expansion (and quote treatment)
  std::vector<std::string> words;  ///< its words, inline files in place
  std::string line;                ///< the line that is shown and run
  command* cmd = nullptr;          ///< the record whose prefixes count
  /// The command runs as a nested make of `run`.
  bool nested(const makerun& run) const;
};

/// Expands the command under the cursor, writes its inline files (the cursor
/// moves over their text) and rebuilds its line; ends the run when an
/// interrupt has been caught meanwhile.
void makeready(readrun& run, const std::vector<command*>& cmds, std::size_t& cursor,
               readycommand& rc);

/// True when the command's line is shown before it runs.
bool echoes(const makerun& run, const command* cmd);

/// Marks the command for the shell when its line has '<', '|' or '>', or
/// its program is named in SHELLCMD.
void chooseshell(const commandrun& run, readycommand& rc);

/// The arguments of a program started directly: a quoted stretch is one
/// argument without its quote characters, and the empty word left where an
/// inline tag stood is no argument.
std::vector<std::string> programargs(const std::vector<std::string>& words);
/// The same, made of `words` themselves.
std::vector<std::string> programargs(std::vector<std::string>&& words);

/// The messages about a command that ended with a status other than 0, in
/// the order they are written (each after "mk392: "): when the program
/// could not start (status -1) its name and the system's text, and for a
/// shell built-in, keyword or word with shell characters started directly
/// a line on the '+' prefix; then the error code line.
std::vector<std::string> failuretexts(const makerun& run, int status, int err,
                                      const readycommand& rc);

/// What a failing command means for its target: the run goes on with the
/// next command (an excused failure), the target is abandoned (-k), or the
/// run fails.
enum class verdict { goon, abandon, fail };
verdict judge(commandrun& run, const command* cmd);

#endif
