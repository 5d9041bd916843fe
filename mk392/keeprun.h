// What a run does with the state of its directory's builds (.KEEPSTATE):
// it loads the state, decides from it whether a target that its file times
// leave up to date is out of date after all, records what a target's
// commands ran and reported reading, and saves it. The policies of the
// walk (the engine's and the plan's) take the decision from here, so a
// run, -n, -q, --graph and the progress total agree on it.
#ifndef MK392_KEEPRUN_H
#define MK392_KEEPRUN_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "disk.h"
#include "grammar.h"
#include "keepstate.h"
#include "walk.h"

struct commandreports;
class makerun;

/// When a makefile of the current run named .KEEPSTATE: loads the state of
/// the directory the run is in now (keepstatename there, by its absolute
/// name), or shares the state of an outer run in the same directory.
/// `readonly`: the run saves nothing (-n, -q, -t, --graph, --compdb).
void startkeeping(bool readonly);

/// The sums of the command lines of the targets that one walk looks at
/// (each policy keeps one).
///
/// The lines are each command record's text expanded with the target's
/// local macros set as when its commands run (`how`: whose commands they
/// are), except that for a target with a rule of its own $? and $?F are
/// empty and $! and $!F list its dependencies in their order, as when none
/// is newer than the target: so a line that names the newer dependencies
/// compares alike from one run to the next. The decision and the record
/// both use these sums, so they always compare alike.
///
/// The decision sums the lines of every target a null build looks at, so
/// a command text is read once: when every reference in it is to a local
/// macro, to "$$" or to a macro whose value holds no further reference
/// (values that stay as they are while the walk goes on), its lines come
/// from its pieces and the target's names without defining a macro.
/// Other texts are expanded with the local macros defined, and $? and $!
/// put back afterwards.
class keepsums {
 public:
  keepsums();
  ~keepsums();
  keepsums(const keepsums&) = delete;
  keepsums& operator=(const keepsums&) = delete;

  /// The sum for the frame's target. `asdecided`: $? and $! hold the
  /// values above already (the walk has just defined them for the
  /// target's own rule, none newer).
  linesum sum(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
              bool asdecided = false);

 private:
  struct pieces;
  struct locals;
  /// The pieces of `c`'s text; null when it has to be expanded.
  const pieces* piecesof(const command* c);
  std::unordered_map<const command*, std::unique_ptr<pieces>> texts;
  std::unique_ptr<locals> defined;
  /// The pieces of the commands of the list summed last.
  const std::vector<command*>* lastcmds = nullptr;
  bool lastpieced = false;
  std::vector<const pieces*> found;
  std::string line;
};

/// What the state of the current run says of the frame's target, which its
/// file times leave up to date, with the commands `cmds` (`how`: whose):
/// up to date when the run keeps no state, for .DEFAULT's commands (which
/// run whenever they are reached) and for a list without commands; else
/// the state's verdict (keepstate::decide), the lines summed by `sums`,
/// the times asked of `d`.
keepverdict keepdecision(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                         keepsums& sums, bool asdecided, diskinterface& d);

/// The -d line (without its line end) for a verdict that makes `name`,
/// whose file time is `ttime`, out of date.
std::string keepreason(const std::string& name, filetime_t ttime, const keepverdict& v);

/// Remembers that `name`'s commands, whose lines have the sum `lines`,
/// succeeded and reported `reports`; a target whose reports were lost is
/// left out (it is made again next time).
void keeprecord(keepstate& state, const std::string& name, const linesum& lines,
                const commandreports& reports);

/// Saves the state of `run` when it keeps one and it changed (read-write
/// only); a failure is a warning.
void savekeeping(makerun& run);

#endif
