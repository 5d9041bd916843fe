// What a run does with the state of its directory's builds (.KEEPSTATE):
// it loads the state, decides from it whether a target that its file times
// leave up to date is out of date after all, records what a target's
// commands ran and reported reading, and saves it. The policies of the
// walk (the engine's and the plan's) take the decision from here, so a
// run, -n, -q, --graph and the progress total agree on it.
#ifndef MK392_KEEPRUN_H
#define MK392_KEEPRUN_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "critical.h"
#include "disk.h"
#include "records.h"
#include "keepstate.h"
#include "locals.h"
#include "walk.h"

struct commandreports;
struct enginerun;
class makerun;
struct readrun;

/// When a makefile of `run` named .KEEPSTATE: starts to load the state of
/// the directory the run is in now (keepstatename there, by its absolute
/// name). A nested run in a directory whose state an outer run keeps
/// shares that state, whether or not its own makefiles name .KEEPSTATE.
/// `readonly`: the run writes nothing (-n, -q, -t, --graph, --compdb).
void startkeeping(enginerun& run, bool readonly);

/// Waits until the state that startkeeping began to load is there (the
/// outermost run's is loaded while the run goes on); before the walk, and
/// before anything else uses the state.
void readykeeping(enginerun& run);

/// The sums of the command lines of the targets that one walk looks at
/// (each policy keeps one).
///
/// The lines are each command record's text expanded with the target's
/// local macros as when its commands run (`how`: whose commands they are),
/// except that for a target with a rule of its own $? and $?F are empty
/// and $! and $!F list its dependencies in their order, as when none is
/// newer than the target: so a line that names the newer dependencies
/// compares alike from one run to the next. The decision and the record
/// both use these sums, so they always compare alike. The local macros
/// are a scope of the sum's own, in front of the run's.
class keepsums {
 public:
  keepsums() = default;
  keepsums(const keepsums&) = delete;
  keepsums& operator=(const keepsums&) = delete;

  /// The sum for the frame's target, its lines expanded in `run`.
  /// `asdecided`: $? and $! hold the values above already (the walk has
  /// just defined them for the target's own rule, none newer).
  linesum sum(readrun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
              bool asdecided = false);

  /// Room for the decision's lists, kept from one target to the next.
  std::vector<std::string_view> depnames;
  std::vector<std::int64_t> deptimes;

 private:
  /// The local macros of the target summed, kept with their room from one
  /// target to the next.
  localscope scope;
  std::string all, allfiles, line;
  /// The local macros the lines of `cmds` can reach, worked out once for
  /// the commands of many targets in a row (a suffix rule's): the
  /// commands, their texts' places and sizes are those of the last asked.
  unsigned usesof(const std::vector<command*>& cmds);
  struct usedtext {
    const command* c;
    const char* at;
    std::size_t size;
  };
  std::vector<usedtext> usedby;
  unsigned uses = 0;
};

/// The files as the walk sees them: times through `view` (the walk's view
/// of the disk, in which a target that a sink running nothing made counts
/// as made anew: it is taken as changed), bytes through the run's disk.
/// `predicted`: the view may count a file made anew that the disk has as
/// it was (-n, -q, a plan); a walk whose sink runs what it is handed sees
/// the disk's own times, and no file is asked twice to find that out.
class keepviewfiles : public keepfiles {
 public:
  keepviewfiles(const makerun& run, diskinterface& view, bool predicted = true);
  host::filestatus status(const std::string& name) override;
  bool hash(const std::string& name, host::filestatus& status, contenthash& hash) override;
  /// A reported name with a '\\' is the host's name of a file as it is,
  /// asked of the platform, not of the walk's view of makefile names.
  host::filestatus reportedstatus(const std::string& name) override;
  bool reportedhash(const std::string& name, host::filestatus& status,
                    contenthash& hash) override;
  std::uint64_t generation() override { return view.generation(); }
  bool remade(const std::string& name) override;
  bool remadeseen(const std::string& name, const host::filestatus& seen) override;

 private:
  const makerun& run;
  diskinterface& view;
  bool predicted;
  std::string bytes;
};

/// The dependencies the frame's target is made from by `how`: its rule's,
/// and for a suffix rule the source it found.
std::vector<std::string> keepdependencies(const walkframe& f, commandsof how);

/// Whether the frame's target, with the commands `cmds` (`how`: whose), is
/// out of date: `bytimes` is what its file times say. The state of `run`
/// decides instead for a target it keeps whose file exists: from what the
/// target was made from (keepstate::decide), the lines summed by `sums`,
/// the files asked of `files`; and a dependency without a file is still
/// taken by its time (`newermissing`: one is newer than the target).
/// `recordedtimes`: the times recorded in the dependencies' target records
/// are their files' (a run, not a prediction), and stand for asking them,
/// as the time the suffix search found its source with does for that.
/// -d (`debug`) writes why in a line of its own. Without a state, for
/// .DEFAULT's commands (which run whenever they are reached) and for a
/// list without commands, the times decide. A target up to date whose
/// files changed only in time is recorded again (`refresh`, read-write).
bool keepoutofdate(enginerun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                   bool bytimes, bool newermissing, keepsums& sums, bool asdecided,
                   keepfiles& files, bool refresh, int debug, bool recordedtimes = false);

/// The -d line (without its line end) for a verdict that makes `name` out
/// of date.
std::string keepreason(const std::string& name, const keepverdict& v);

/// Remembers that `name`'s commands, whose lines have the sum `lines`,
/// succeeded after `duration` nanoseconds, made from `deps`, and reported
/// `reports`; a target whose reports were lost is left out (it is made
/// again next time).
void keeprecord(keepstate& state, const std::string& name, const linesum& lines,
                const std::vector<std::string>& deps, const commandreports& reports,
                std::int64_t duration, keepfiles& files);

/// How long the commands of each target took when they last ran, as a
/// state keeps them.
class keptdurations : public commandtimes {
 public:
  explicit keptdurations(const keepstate& state) : state(state) {}
  double lasttime(const std::string& target) const override;

 private:
  const keepstate& state;
};

/// Ends the state of `run` when it keeps one and owns it (read-write
/// only): a log that has grown is written compact; a failure is a warning.
void savekeeping(enginerun& run);

/// The end of the program: the state of the outermost run `run` is freed
/// with the process (which costs nothing) instead of record by record.
void keepstateuntilexit(enginerun& run);

#endif
