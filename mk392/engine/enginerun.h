// What the update engine keeps of a run: a run as the engine, and the
// main flow above it, is handed it.
#ifndef MK392_ENGINERUN_H
#define MK392_ENGINERUN_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "commandrun.h"
#include "suffixes.h"

struct command;
struct commandreports;
struct commandtimes;
class keepstate;
class resultcache;

/// What the engine hands a target's commands to in place of the command
/// runner (a test's).
using commandrunner = int (*)(commandrun& run, const std::vector<command*>& cmds,
                              const std::string* targetname, commandreports* reports);

/// A run with the engine's state.
struct enginerun : commandrun {
  /// A fresh outermost run.
  enginerun() = default;
  /// A run nested in `parent`: it hands commands to the same runner and
  /// weighs them by the same times.
  explicit enginerun(enginerun& parent)
      : commandrun(parent), runner(parent.runner), knowntimes(parent.knowntimes) {}

  /// The run this one is nested in, as the engine knows it; null for the
  /// outermost.
  enginerun* parentrun() const { return static_cast<enginerun*>(parent); }

  /// What the builds of the run's directory remember (.KEEPSTATE): shared
  /// with a nested run in the same directory. Null while the run keeps no
  /// state.
  std::shared_ptr<keepstate> keep;
  /// How many records the state held when the run's targets were given
  /// theirs (target::kept).
  std::size_t keptattached = 0;
  /// The result cache (MK392_CACHE) of a run that keeps a state: shared
  /// with nested runs. Null while there is none.
  std::shared_ptr<resultcache> cache;
  /// --cache-stats: the outermost run prints what its cache did.
  bool cachestats = false;

  /// What the engine hands a target's commands to: null for the command
  /// runner, a test's runner otherwise.
  commandrunner runner = nullptr;
  /// What the ranks of a parallel build take for the time a target's
  /// commands took when they last ran: a test's, or null for the state's.
  const commandtimes* knowntimes = nullptr;
  /// The suffix rules of each target suffix, as far as they were asked.
  suffixanswers suffixes;
};

#endif
