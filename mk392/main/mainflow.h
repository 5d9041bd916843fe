// The main flow of a run: the command line, the makefiles, .INIT, the goals,
// .DONE; the questions a run answers instead; interrupts and the way out.
#ifndef MK392_MAKE_H
#define MK392_MAKE_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "mainrun.h"
#include "runstop.h"
#include "state.h"

/// The environment variable in which mk392 tells the programs it starts
/// the level of the run that started them (one more than its own).
inline constexpr const char* levelvariable = "MK392_LEVEL";

/// The main flow of the outermost run, in a run object of its own: its
/// exit status.
int makemain(int count, const char* const* words);

/// The main flow of the outermost run in `run`, a fresh one: its exit
/// status.
int makemain(mainrun& run, int count, const char* const* words);

/// The main flow of a run nested in `parent`: its status. When it stops
/// early, the stop is thrown on to the parent after the nested run's own
/// way out. The command runner hands the parent down as it knows it; every
/// run is a whole one (mainrun), made by the main flow.
int nestedmain(commandrun& parent, int count, const char* const* words);

/// The start-up of a run: interrupt handler, the macro `$`, the child
/// environment.
void initmake(mainrun& run);

/// Parses the command line's option words, mac=def words and goals into
/// `run`.
void parseargs(mainrun& run, int count, const char* const* words);

/// Parses the value of MAKEFLAGS for its options into `run`. Goals, mac=def
/// words and -f names have no effect, except the definitions after a word
/// "--", where GNU make puts those of its command line: they are returned,
/// to be taken as the command line's. GNU make's jobserver words are kept
/// in run.jobserverword and, after "--", run.jobserverfallback.
///
/// A value that GNU make wrote (gnumakeflags) is read in GNU make's
/// meaning: of its first word of option letters without a dash only the
/// letters both programs share count (B e i k n q s t, and w as
/// --print-directory), of its other words -jN, the jobserver's and
/// --no-print-directory; every other word of GNU make's has no effect.
/// Words in mk392's own form that a run of mk392 appended ('-' and letters
/// of mk392's, other than the letters of GNU make's options that take an
/// argument) are read as mk392's. Any other value is read as the command
/// line is: option words, and long spellings.
std::vector<std::string> parseflags(mainrun& run, const std::string& value);

/// True when MAKEFLAGS holding `value` comes from GNU make (or a program
/// that writes it as GNU make does): the environment holds MAKELEVEL,
/// which GNU make sets for every program it starts, or the value holds a
/// jobserver word (--jobserver-auth=, --jobserver-fds=).
bool gnumakeflags(const std::string& value);

/// Prints the usage text on `stream` as it is (the start of the program,
/// before its run has written anything).
void printusage(std::FILE* stream);

/// Prints the usage text on standard output through the run's writer and
/// ends the run with status 1.
[[noreturn]] void usage(makerun& run);

/// One row of the option table.
/// What an option letter takes.
enum class optionarg {
  none,
  word,   ///< the next word; letters after it are ignored
  count,  ///< a number 1..9999: the rest of the word, else the next word
          ///< when that is a number, else none (the letter's own default)
};

/// What one parse of option words (a command line, a MAKEFLAGS value)
/// keeps while it goes on.
struct optionparse {
  mainrun& run;                ///< the run the options are for
  bool undokeepgoing = false;  ///< -S was seen: it wins over -k in this parse
  bool afterdashes = false;    ///< the words after the "--" of MAKEFLAGS
};

struct optionentry {
  char letter;
  optionarg arg;
  void (*apply)(optionparse& parse, const char* arg);
  bool passedon;  ///< the word goes into MAKEFLAGS for nested runs
};

/// The option table, ended by a row with letter 0.
extern const optionentry optiontable[];

/// A long spelling of an option letter ("--dry-run" for -n). Its argument,
/// if the letter takes one, is the text after '=' or the next word. An
/// option that has no letter has letter 0 and its own `apply`; it takes
/// no argument and is not passed on.
struct longoption {
  const char* word;  ///< without the leading "--"
  char letter;
  void (*apply)(optionparse& parse, const char* arg) = nullptr;
};

/// The long spellings, ended by a row with word nullptr.
extern const longoption longoptiontable[];

/// Finds and opens the default rules file `name`: in the current
/// directory, in HOME, then in etc/ beside the program's directory, and
/// for a program in /usr/bin, where /usr/etc has none, in /etc
/// (fhsrulespath). nullptr when none opens; `path` receives the name it
/// was opened under.
std::FILE* openrules(mainrun& run, const char* progpath, const std::string& name,
                     const char* mode, std::string& path);

/// Where the FHS puts the file that a program in /usr/bin would find in
/// /usr/etc beside it (`besideprogram`, "/usr/etc/NAME"): "/etc/NAME", as
/// the Debian package installs the default rules file. Empty for any other
/// place: a tree installed elsewhere keeps its own etc/.
std::string fhsrulespath(const std::string& besideprogram);

// ---- Questions instead of a run --------------------------------------------

/// What the outermost run is asked instead of making its goals.
enum class query { none, targets, graph, compdb };

/// The command line without the words "--targets", "--graph" and
/// "--compdb", which count anywhere on it (as -V does) and set `asked`.
/// Two different ones print the usage text and end the run with status 1.
std::vector<const char*> takequery(makerun& run, int count, const char* const* words,
                                   query& asked);

/// What the outermost run is asked to tell about where its time went.
struct traceasked {
  bool file = false;
  std::string name;      ///< --trace=FILE: the timeline goes there
  bool summary = false;  ///< --trace-summary: the critical path's line at the end
};

/// The words without "--trace=FILE" and "--trace-summary", which count
/// anywhere on the outermost command line and are never passed on. A
/// "--trace" without a file prints the usage text and ends the run with
/// status 1.
std::vector<const char*> taketrace(makerun& run, const std::vector<const char*>& words,
                                   traceasked& asked);

/// The names of the targets that have rules, in the order first defined,
/// leaving out names that begin with '.' (special targets and suffix
/// rules).
std::vector<std::string> targetnames(const makerun& run);

/// The names that the plan of `goals` makes through suffix rules and that
/// have no rule of their own, in the order the engine reaches them.
std::vector<std::string> suffixtargets(mainrun& run, const std::vector<std::string>& goals);

/// Answers `asked` on standard output (the target names one a line, those
/// that `goals` makes through suffix rules after them, the dependency graph
/// of `goals` in DOT, or the compile database of their C compiles): the
/// run's status, 0.
int answer(mainrun& run, query asked, const std::vector<std::string>& goals);

// ---- Interrupts and the way out ------------------------------------------

/// The interrupt handler: only sets `interrupted`.
void onintr(int sig);

/// The way out of `run` when `stop` ends it: the message of the stop (once),
/// the commands that still run waited for and reported, the interrupt
/// notice (once), the half-made target removed, and at the outermost run
/// the progress line left. The stop's status may become 1 (an interrupt).
void wayout(enginerun& run, runstop& stop);

/// Removes the file of the run's current target unless it is precious;
/// clears it.
void removetarget(commandrun& run);

#endif
