// What the command runner keeps of a run: a run as the command runner, and
// every layer above it, is handed it.
#ifndef MK392_COMMANDRUN_H
#define MK392_COMMANDRUN_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobserver.h"
#include "readrun.h"
#include "starter.h"

/// The commands of a parallel build that run while the run ends early: the
/// way out of the run waits for them.
struct runningjobs {
  virtual ~runningjobs() = default;
  /// Waits for the commands that run, reports them, removes the targets of
  /// those that failed and writes every block; starts nothing more. True
  /// when a nested make that ran in a copy of the program wrote the
  /// interrupt notice in its block.
  virtual bool drain() = 0;
};

struct commandrun;

/// How a run makes the nested run of a command's words, in this process:
/// the main flow's way (it sits above the command runner), which the main
/// flow hands the outermost run and each run hands the runs nested in it.
/// Its status.
using nestedrunner = int (*)(commandrun& parent, int count, const char* const* words);

/// What the command runners of the runs of one program share: the outermost
/// run's, seen by every run nested in it.
struct commandwide {
  /// A report file could not be made, and a warning said so.
  bool reportfilewarned = false;
};

/// A run with the command runner's state.
struct commandrun : readrun {
  /// A fresh outermost run: its commands start through the platform
  /// layer's starter.
  commandrun() : programwide(ownshared), starter(&hoststarter) {}
  /// A run nested in `parent`: it makes its own nested runs as the parent
  /// does, and its commands start through the parent's starter.
  explicit commandrun(commandrun& parent)
      : readrun(parent),
        programwide(parent.programwide),
        nestedflow(parent.nestedflow),
        starter(parent.starter) {}
  /// A parallel build's commands are waited for before the pool they take
  /// their slots from goes.
  ~commandrun() { jobs.reset(); }

  /// The run this one is nested in, as the command runner knows it; null
  /// for the outermost.
  commandrun* parentrun() const { return static_cast<commandrun*>(parent); }

 private:
  commandwide ownshared;  ///< the outermost run's
  hostjobstarter hoststarter;

 public:
  commandwide& programwide;

  /// How a command's nested make is run (nestedmake); null where nothing
  /// gave one (a nested make then cannot run).
  nestedrunner nestedflow = nullptr;
  /// Where the run's commands start (starter.h): the platform layer's, or a
  /// test's put in its place.
  jobstarter* starter;

  /// The jobserver words of MAKEFLAGS as it held them: the last before its
  /// "--" (the one GNU make reads) and the last after it (where mk392
  /// writes its fifo's, which ninja reads); empty when there was none.
  std::string jobserverword;
  std::string jobserverfallback;
  /// -j was given on the run's own command line (not through MAKEFLAGS).
  bool jobsgiven = false;

  /// The job slots its parallel builds take (slots.h): a jobserver this run
  /// serves or joined, or its parent's; null when there is none.
  host::jobserver* pool = nullptr;
  std::unique_ptr<host::jobserver> ownpool;
  /// The words of MAKEFLAGS that hand the pool on to the programs the run
  /// starts, when the run (or the one it is nested in) serves it: -jN and
  /// the jobserver's words; empty when their MAKEFLAGS is left as it is.
  std::string poolwords;

  /// The targets of a parallel build that run now; the way out of the run
  /// waits for them. Null while no parallel build runs.
  std::unique_ptr<runningjobs> jobs;
  /// The target whose command runs or has just failed, removed when the
  /// run ends meanwhile.
  std::optional<std::string> curtarget;
  /// The report files of the commands that have ended: one that a process
  /// they left behind wrote again is removed when the run ends.
  std::vector<std::string> endedreports;
  /// Commands that failed under -k without '-', -i or .IGNORE: the run goes
  /// on with other targets but does not end as a success.
  int keptfailures = 0;
  /// SHELLCMD gave the programs whose commands always go to the shell.
  bool hasshellcmds = false;
  std::vector<std::string> shellcmds;
};

#endif
