// The job table of a parallel build (-j N): the targets whose commands run
// at the same time. Each target's commands still run one after another
// (a sequence, sequence.h); what they and mk392 write about them is
// collected and written as one block when the target's commands end, so
// blocks of different targets never mix. Of the targets ready to run, the
// one with the longest way still ahead of it starts first (its rank, which
// the engine gives); equal ranks start in the order they came. The first
// target that runs has
// a slot of its own; each further one takes a token of the run's
// jobserver (slots.h), when it has one, and gives it back when it ends.
#ifndef MK392_JOBS_H
#define MK392_JOBS_H

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sequence.h"
#include "slots.h"
#include "commandrun.h"

struct walkframe;

/// The commands of one target, and the engine's frame that waits for them.
struct job {
  job(commandrun& run, walkframe* owner, const std::string& target,
      const std::vector<command*>& cmds, const cmdsequence::mode& how, localscope locals,
      bool report)
      : owner(owner),
        seq(run, &target, cmds, how, std::move(locals), true, report ? &reports : nullptr) {}
  walkframe* owner;
  /// What its commands reported reading, when they report (.KEEPSTATE).
  commandreports reports;
  cmdsequence seq;
  int result = 0;  ///< at the end: 0, or 1 when -k abandoned the target
  /// How long the way is from this target to the goals: the longest waits
  /// least. Then the order in which targets came.
  double rank = 0;
  std::uint64_t order = 0;
  /// The place it runs in while it runs (from 0), -1 before.
  int slot = -1;
  /// When its first command started (host::monotonicns), for how long its
  /// commands took.
  std::int64_t started = 0;
};

/// The targets of a parallel build that run, or wait for a place to run.
class jobtable : public runningjobs {
 public:
  /// Up to `places` targets of `run` at the same time, started through the
  /// run's starter.
  jobtable(commandrun& run, int places);
  jobtable(const jobtable&) = delete;
  jobtable& operator=(const jobtable&) = delete;

  /// A target whose commands are to run, with its local macros. It starts
  /// in a later step, when a place is free. `report`: its commands report
  /// what they read (job::reports).
  void submit(walkframe* owner, const std::string& target, const std::vector<command*>& cmds,
              localscope locals, bool report = false);

  /// True while a target runs, or waits for a place it can still get.
  bool busy() const;

  /// Starts what may start; else waits for a command to end and goes on
  /// with its target: its next command, or its end. A target that ends is
  /// written out and handed to `done` (unless the run is stopping).
  void step();

  /// Called with each target as its commands start, and with each whose
  /// commands have ended.
  std::function<void(job&)> begun;
  std::function<void(job&)> done;

  /// The rank of a target that is submitted (job::rank); without one,
  /// every target ranks the same and they start in the order they came.
  std::function<double(const std::string& target)> rank;

  /// A command failed that ends the run (no -k, not excused): no new target
  /// starts, the running ones finish, then the run ends with status 1.
  bool stopping() const { return stop; }

  /// On the way out (an interrupt, a fatal error): waits for the commands
  /// that run, reports them and removes the targets of those that failed,
  /// writes every block, and starts nothing more.
  bool drain() override;

 private:
  /// What the job's sequence has come to: a target that ended leaves the
  /// table.
  void after(job& j, cmdsequence::state s);
  /// The job's commands have ended: it leaves the table and is handed on.
  void finish(job& j);
  /// Takes the job out of the table; the caller owns it.
  std::unique_ptr<job> takeout(job& j);
  job* findpid(int pid);
  /// True while a command of some job runs.
  bool commandruns() const;
  /// True when another job may start now: a place is free and there is a
  /// slot for it (a token taken if need be).
  bool room();
  /// True when a job would start if only a token came.
  bool wantstoken() const;
  /// Waits for a command to end (and goes on with its target), a token to
  /// come, or a nested make's copy to tell how far it got.
  void waitforone();
  /// The descriptors of the copies that run nested makes.
  std::vector<int> relays() const;
  void readrelays();

  commandrun& run;
  int places;
  /// The -j count when open files allow fewer places (else 0): the first
  /// time a target waits for want of a place, one warning says so.
  int asked = 0;
  /// Warns once when a target waits although the -j count had room for it.
  void warncap();
  jobstarter& starter;
  tableslots slots;
  cmdsequence::mode how;
  /// The targets that wait for a place: a heap, the best ranked on top.
  std::vector<std::unique_ptr<job>> queue;
  std::uint64_t submitted = 0;
  /// The places in use (job::slot).
  std::vector<bool> slotused;
  /// Takes the best ranked target out of the queue.
  std::unique_ptr<job> takenext();
  std::vector<std::unique_ptr<job>> running;
  /// The jobs whose next command, a nested make, waits for the others to
  /// end, in the order they came to it.
  std::deque<job*> alone;
  /// The job whose output goes straight out: nothing else starts meanwhile.
  job* uncollected = nullptr;
  bool stop = false;
  bool draining = false;
};

/// The number of targets that may run at the same time in `run`: the -j
/// number, or 1 where no program runs (-n, -q, -t).
int jobplaces(const makerun& run);

#endif
