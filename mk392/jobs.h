// The job table of a parallel build (-j N): the targets whose commands run
// at the same time. Each target's commands still run one after another;
// what they and mk392 write about them is collected and written as one
// block when the target's commands end, so blocks of different targets
// never mix.
#ifndef MK392_JOBS_H
#define MK392_JOBS_H

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "action.h"
#include "grammar.h"
#include "host.h"

/// How the commands of a parallel build reach the system. The real one
/// starts programs through the platform layer; a test puts one in place
/// that records what is started and ends the commands in the order it
/// chooses.
struct jobstarter {
  virtual ~jobstarter() = default;
  /// Starts `argv` with the standard streams `streams`: its pid, or false
  /// with `err` when the program could not be started.
  virtual bool start(const std::vector<std::string>& argv, const host::childstreams& streams,
                     int& pid, int& err) = 0;
  /// Waits for a started program to end. False when none runs.
  virtual bool wait(int& pid, host::childstatus& status) = 0;
};

/// The starter of parallel builds: the platform layer's, unless a test put
/// another in place (nullptr puts the platform layer's back).
jobstarter& jobstarting();
void setjobstarter(jobstarter* starter);

/// The local macros of a target ($@ $* $< $? $! and their D and F forms).
/// A job takes them when it is made and puts them back before each of its
/// commands is expanded, since other targets' commands are expanded in
/// between.
struct localmacro {
  std::string name;
  bool hasvalue = false;
  std::string value;
};
using localmacros = std::vector<localmacro>;
localmacros takelocals();
void putlocals(const localmacros& locals);

struct walkframe;

/// The commands of one target.
struct job {
  std::string target;
  const std::vector<command*>* cmds = nullptr;
  std::size_t cursor = 0;  ///< the command that runs or runs next
  localmacros locals;
  walkframe* owner = nullptr;  ///< the engine's frame that waits for the job's end
  int result = 0;          ///< at the end: 0, or 1 when -k abandoned the target

  // While it runs.
  readycommand running;     ///< the command that runs now
  std::string cmdfilename;  ///< its temporary command file, if it has one
  int pid = 0;              ///< its program; 0 while none runs
  bool waitsalone = false;  ///< its next command, a nested make, waits for the others to end
  int out = -1;             ///< where its output is collected
  int err = -1;             ///< the same as `out` when both streams are one file
  std::vector<std::string> messages;  ///< mk392's own, written after its block

  job() = default;
  job(const job&) = delete;
  job& operator=(const job&) = delete;
  ~job();
};

/// The targets of a parallel build that run, or wait for a place to run.
class jobtable {
 public:
  /// Up to `places` targets at the same time, started through `starter`.
  jobtable(int places, jobstarter& starter);
  ~jobtable();
  jobtable(const jobtable&) = delete;
  jobtable& operator=(const jobtable&) = delete;

  /// A target whose commands are to run. It starts in a later step, when a
  /// place is free.
  void submit(std::unique_ptr<job> j);

  /// True while a target runs, or waits for a place it can still get.
  bool busy() const;

  /// Starts what may start; else waits for a command to end and goes on
  /// with its target: its next command, or its end. A target that ends is
  /// written out and handed to `done` (unless the run is stopping).
  void step();

  /// Called with each target whose commands have ended.
  std::function<void(job&)> done;

  /// A command failed that ends the run (no -k, not excused): no new target
  /// starts, the running ones finish, then the run ends with status 1.
  bool stopping() const { return stop; }

  /// On the way out (an interrupt, a fatal error): waits for the commands
  /// that run, reports them and removes the targets of those that failed,
  /// writes every block, and starts nothing more.
  void drain();

 private:
  /// Sets up the collection of the job's output and goes on with it.
  void begin(job& j);
  /// Handles the job's commands from its cursor on until one runs in the
  /// background, the job waits to run alone, or its commands end.
  void advance(job& j);
  /// The command of `j` ended with `st`.
  void complete(job& j, const host::childstatus& st);
  /// Its first steps: the disk may have changed, its files go, a failure
  /// is reported and the target removed. True when it failed.
  bool conclude(job& j, const host::childstatus& st);
  /// Writes the job's block and then its messages.
  void writeout(job& j);
  /// The job's commands have ended: it leaves the table and is handed on.
  void finish(job& j);
  /// Takes the job out of the table; the caller owns it.
  std::unique_ptr<job> takeout(job& j);
  job* findpid(int pid);
  /// True while a command of some job runs.
  bool commandruns() const;
  /// Writes what mk392 writes for the job (an echoed line, a notice) into
  /// its block.
  void write(job& j, const std::string& text);

  int places;
  jobstarter& starter;
  std::deque<std::unique_ptr<job>> queue;
  std::vector<std::unique_ptr<job>> running;
  bool stop = false;
  bool draining = false;
  /// Where collected output is kept, and whether one file takes both
  /// streams (standard output and standard error are one file, as with -w).
  std::string capturedir;
  bool onefile = false;
  int devnull = -1;  ///< the standard input of every command
};

/// The number of targets that may run at the same time in this run: the
/// -j number, or 1 where no program runs (-n, -q, -t).
int jobplaces();

#endif
