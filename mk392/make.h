// The main flow, the command line, the update engine, interrupts and the
// single way out.
#ifndef MK392_MAKE_H
#define MK392_MAKE_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "state.h"

/// The main flow of one run. At level 0 it ends through quit (throwing
/// progexit); above level 0 it returns the run's status.
int makemain(int count, const char* const* words);

/// The start-up of a run: interrupt handler, empty record lists and word
/// lists, the macro `$`, the child environment.
void initmake();

/// Parses the command line's option words, mac=def words and goals.
void parseargs(int count, const char* const* words);

/// Parses the value of MAKEFLAGS for its options: option words as on the
/// command line, a first word of option letters without a dash, GNU make's
/// jobserver word (into mk.jobserver) and other --words it writes (of no
/// effect unless they are long spellings of options). Goals, mac=def words
/// and -f names have no effect, except the definitions after a word "--",
/// where GNU make puts those of its command line: they are returned, to be
/// taken as the command line's.
std::vector<std::string> parseflags(const std::string& value);

/// Prints the usage text on `stream`.
void printusage(std::FILE* stream);

/// Prints the usage text on `stream` and ends the run with status 1.
[[noreturn]] void usage(std::FILE* stream);

/// One row of the option table.
/// What an option letter takes.
enum class optionarg {
  none,
  word,   ///< the next word; letters after it are ignored
  count,  ///< a number 1..9999: the rest of the word, else the next word
          ///< when that is a number, else none (the letter's own default)
};

struct optionentry {
  char letter;
  optionarg arg;
  void (*apply)(const char* arg);
  bool passedon;  ///< the word goes into MAKEFLAGS for nested runs
};

/// The option table, ended by a row with letter 0.
extern const optionentry optiontable[];

/// A long spelling of an option letter ("--dry-run" for -n). Its argument,
/// if the letter takes one, is the text after '=' or the next word.
struct longoption {
  const char* word;  ///< without the leading "--"
  char letter;
};

/// The long spellings, ended by a row with word nullptr.
extern const longoption longoptiontable[];

/// Finds and opens the default rules file `name`: in the current
/// directory, in HOME, then in etc/ beside the program's directory.
/// nullptr when none opens; `path` receives the name it was opened under.
std::FILE* openrules(const char* progpath, const std::string& name, const char* mode,
                     std::string& path);

// ---- Questions instead of a run --------------------------------------------

/// What the outermost run is asked instead of making its goals.
enum class query { none, targets, graph };

/// The command line without the words "--targets" and "--graph", which
/// count anywhere on it (as -V does) and set `asked`. Both at once print
/// the usage text and end the run with status 1.
std::vector<const char*> takequery(int count, const char* const* words, query& asked);

/// The names of the targets that have rules, in the order first defined,
/// leaving out names that begin with '.' (special targets and suffix
/// rules).
std::vector<std::string> targetnames();

/// Answers `asked` on standard output (the target names one a line, or the
/// dependency graph of `goals` in DOT) and ends the run with status 0.
[[noreturn]] void answer(query asked, const std::vector<std::string>& goals);

// ---- The update engine ----------------------------------------------------

/// Brings `name` up to date; the update result (0 or 1).
int maketarget(const std::string& name, int required);

/// Brings every goal up to date (the required flag set): one after another,
/// or, when -j lets more than one target run at a time, as a parallel build
/// that makes independent targets at the same time. 1 when a goal's result
/// was greater than 0.
int makegoals(const std::vector<std::string>& goals);

/// Tries the suffix rules and .DEFAULT for `name` (`r`: its rule, or
/// nullptr); `outofdate`: its explicit dependencies are newer.
int makeimplied(const std::string& name, rule* r, int required, int outofdate);

/// The source for `stem` + `suffix`: a dependency of `r` with that file
/// part, else stem + suffix.
std::string findsource(const rule* r, const std::string& suffix, const std::string& stem);

/// The suffix rules that apply to a target suffix: for each name s of the
/// suffix list, in order, the rule named s + suffix, or nullptr where no
/// rule has that name. Worked out once per suffix while the rules and the
/// suffix list stay the same.
const std::vector<rule*>& suffixrulesfor(std::string_view suffix);

/// Defines `*`, `<`, `@` and their D and F forms.
void setlocals(const std::string& stem, const std::string& source, const std::string& name);

/// Defines X + "D" and X + "F" from `value`.
void setdirfile(const std::string& x, const std::string& value);

/// Defines X + "F" as the file parts of the words of `list`.
void setfilelist(const std::string& x, const std::string& list);

/// Sets the file's time to now (creating it when missing); prints
/// "touch NAME". Ends the run when that fails.
void touchfile(const std::string& name);

/// Prints one -d comparison line.
void showcompare(const std::string& name, filetime_t t1, const std::string& other,
                 filetime_t t2);

/// The file's time; when it cannot be examined `now` if `missingnow`,
/// else NOTIME. Ends the run when an interrupt has been caught.
filetime_t filetime(const std::string& name, int missingnow);

/// What the engine hands a target's commands to (runcommands unless a test
/// put another runner in place; nullptr restores it).
using commandrunner = int (*)(const std::vector<command*>& cmds,
                              const std::string* targetname);
void setcommandrunner(commandrunner runner);

// ---- Interrupts and the way out ------------------------------------------

/// The interrupt handler: only sets `interrupted`.
void onintr(int sig);

/// The one way the program ends: the interrupt notice, removetarget, then
/// progexit{status} is thrown.
[[noreturn]] void quit(int status);

/// Removes the file of curtarget unless it is precious; clears curtarget.
void removetarget();

/// Removes the file of the target `name` unless it is precious; the message
/// that reports it ("NAME removed." or "NAME could not be removed.", to go
/// after "mk392: "), empty when there is nothing to report.
std::string removetargetfile(const std::string& name);

#endif
