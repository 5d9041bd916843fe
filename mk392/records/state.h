// The state of one make run, in one object. The main flow makes the
// outermost run's, a nested run makes its own from its parent's, and each
// test makes a fresh one; every layer is handed the run it works on.
#ifndef MK392_STATE_H
#define MK392_STATE_H

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "records.h"
#include "disk.h"
#include "recordpool.h"
#include "nameindex.h"

struct options {
  int debug = 0;  ///< number of -d letters
  bool showlines = false;
  bool envfirst = false;
  bool ignore = false;
  bool keepgoing = false;
  bool dryrun = false;
  bool question = false;
  bool silent = false;
  bool touch = false;
  bool tostdout = false;
  bool always = false;  ///< -B: every target reached is out of date
  int jobs = 1;  ///< -j: targets whose commands may run at the same time
  /// --print-directory: "Entering directory" and "Leaving directory"
  /// lines around the work of each run.
  bool printdir = false;
  std::string makeprog;
  bool hasworkdir = false;
  std::string workdir;
};

/// What receives the commands of a target: the one thing in which a run,
/// -n, -q and -t differ; the walk decides the same for each.
enum class sink {
  run,     ///< runs them (or hands them to the job table)
  show,    ///< -n: shows them
  answer,  ///< -q: notes that something is out of date
  touch,   ///< -t: touches the target
};

/// The sink the options ask for: -q before -n before -t.
inline sink sinkof(const options& o) {
  if (o.question) return sink::answer;
  if (o.dryrun) return sink::show;
  if (o.touch) return sink::touch;
  return sink::run;
}

/// The sink runs no command: the walk predicts what a run would make.
inline bool runsnothing(sink s) { return s == sink::show || s == sink::answer; }

inline const std::string& targetname(const target* t) { return t->name; }

/// The rule, target and command lists of a run with the name index of
/// the targets; a name's rule is its target record's. A lookup finds the
/// newest record of a name, as a walk from the list head would. The store
/// owns its records and frees them when it goes.
struct recordstore {
  target* targetlist = nullptr;
  rule* rulelist = nullptr;
  command* commandlist = nullptr;
  nameindex<target, targetname> targetindex;
  /// New whenever a rule is added or the records go: an answer worked out
  /// from the rules stays right for as long as it is the same.
  std::uint64_t rulestamp = newstamp();
  /// Where the records are made.
  recordpool<target> targets;
  recordpool<rule> rules;
  recordpool<command> commands;

  recordstore() = default;
  recordstore(const recordstore&) = delete;
  recordstore& operator=(const recordstore&) = delete;
  ~recordstore() { clear(); }
  /// Frees every record.
  void clear();
  /// Hands every record over to `keeper` (an empty store) and leaves this
  /// one empty: a keeper that is never destroyed leaves them to the
  /// process, and the end of a large build then costs nothing.
  void handover(recordstore& keeper);
};

/// What every run of the program shares with the runs nested in it: the
/// macros (a nested run sees the outer ones and shadows what it redefines)
/// and the read-rules flag (-r in a nested run stays in force for later
/// nested runs).
struct programstate {
  macro* macrolist = nullptr;
  /// The newest macro record of each name.
  std::unordered_map<std::string, macro*> macroindex;
  bool readrules = true;  ///< -r clears it
  /// The program was started by another make: GNU make (MAKELEVEL) or a
  /// command of mk392 (MK392_LEVEL) was in its environment.
  bool undermake = false;
  /// The level of the outermost run among the makes of a build: the
  /// larger of MAKELEVEL and MK392_LEVEL, 0 without them.
  int baselevel = 0;

  programstate() = default;
  programstate(const programstate&) = delete;
  programstate& operator=(const programstate&) = delete;
  ~programstate();
};

struct buildstatus;
class tracer;

/// One make run.
class makerun {
  std::unique_ptr<programstate> ownshared;  ///< the outermost run's
  std::unique_ptr<realdisk> ownreal;        ///< the outermost run's

 public:
  /// A fresh outermost run.
  makerun();
  /// A run nested in `parent`: it sees the parent's macros and options,
  /// and the parent's suffix list until it reads one of its own.
  explicit makerun(makerun& parent);
  /// Frees the run's records and, for a nested run, the macro records it
  /// put in front of its parent's.
  ~makerun();
  makerun(const makerun&) = delete;
  makerun& operator=(const makerun&) = delete;

  makerun* const parent;  ///< the run this one is nested in; null for the outermost
  const int level;  ///< nesting level, 0 for the outermost run
  programstate& shared;

  /// The file system as the run asks it: the outermost run's own real,
  /// caching disk unless a test gave it another; a nested run asks its
  /// parent's.
  diskinterface& disk() const { return *files; }
  /// Puts `d` in place of the run's disk (tests, fuzzing); nullptr gives
  /// the real one back.
  void setdisk(diskinterface* d);

  recordstore records;
  rule* suffixrule = nullptr;
  /// Counts the lines that named .SUFFIXES as a target in this run (each
  /// may change the list).
  std::uint64_t suffixedits = 0;
  filetime_t now = 0;
  options opts;

  /// Where the run tells how far its build got (the progress line); a
  /// nested run tells its parent's.
  buildstatus* status;
  /// The timeline of the program's commands (--trace); a nested run
  /// writes into its parent's. Null when none is kept.
  tracer* trace = nullptr;
 private:
  macro* const outermacros;  ///< the parent's macro list head
  realdisk& real;            ///< the outermost run's
  diskinterface* files;      ///< what disk() gives
};

/// Set by the interrupt handler; tested at fixed points. One for the
/// process: a signal reaches the process, whichever run it interrupts.
extern volatile std::sig_atomic_t interrupted;

#endif
