// The main flow, the command line, the update engine, interrupts and the
// single way out.
#ifndef MK392_MAKE_H
#define MK392_MAKE_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runstop.h"
#include "state.h"
#include "suffixes.h"

/// The main flow of the outermost run, in a run object of its own: its
/// exit status.
int makemain(int count, const char* const* words);

/// The main flow of a run nested in the current one: its status. When it
/// stops early, the stop is thrown on to the current run after the nested
/// run's own way out.
int nestedmain(int count, const char* const* words);

/// The start-up of a run: interrupt handler, the macro `$`, the child
/// environment.
void initmake();

/// Parses option words, mac=def words and goals.
void parseargs(int count, const char* const* words);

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
/// dependency graph of `goals` in DOT): the run's status, 0.
int answer(query asked, const std::vector<std::string>& goals);

// ---- The update engine ----------------------------------------------------

/// Brings `name` up to date; the update result (0 or 1).
int maketarget(const std::string& name, bool required);

/// Brings every goal up to date (the required flag set): one after another,
/// or, when -j lets more than one target run at a time, as a parallel build
/// that makes independent targets at the same time. 1 when a goal's result
/// was greater than 0.
int makegoals(const std::vector<std::string>& goals);

/// Tries the suffix rules and .DEFAULT for `name` (`r`: its rule, or
/// nullptr); `outofdate`: its explicit dependencies are newer.
int makeimplied(const std::string& name, rule* r, bool required, bool outofdate);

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
filetime_t filetime(const std::string& name, bool missingnow);

/// What the engine hands a target's commands to (runcommands unless a test
/// put another runner in place; nullptr restores it).
using commandrunner = int (*)(const std::vector<command*>& cmds,
                              const std::string* targetname);
void setcommandrunner(commandrunner runner);

// ---- Interrupts and the way out ------------------------------------------

/// The interrupt handler: only sets `interrupted`.
void onintr(int sig);

/// The way out of `run` when `stop` ends it: the message of the stop (once),
/// the commands that still run waited for and reported, the interrupt
/// notice (once), the half-made target removed, and at the outermost run
/// the progress line left. The stop's status may become 1 (an interrupt).
void wayout(makerun& run, runstop& stop);

/// Removes the file of the run's current target unless it is precious;
/// clears it.
void removetarget(makerun& run);

/// Removes the file of the target `name` unless it is precious; the message
/// that reports it ("NAME removed." or "NAME could not be removed.", to go
/// after "mk392: "), empty when there is nothing to report.
std::string removetargetfile(const std::string& name);

#endif
