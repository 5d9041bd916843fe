// The commands of one target, run one after another: each is expanded, its
// inline files written and its line shown, then it runs as a nested make,
// through the command interpreter, or as a program of its own (through a
// temporary command file when its arguments are long); a failure is
// reported and the half-made target removed. A serial run drives one
// sequence at a time (runcommands); the job table of a parallel build
// drives several at once. What differs between the two is the sequence's
// mode: where the commands' standard streams come from and go to, and
// when mk392's own lines and messages about the target are written.
#ifndef MK392_SEQUENCE_H
#define MK392_SEQUENCE_H

#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "action.h"
#include "commandrun.h"
#include "records.h"
#include "host.h"
#include "jobserver.h"
#include "nestedcopy.h"
#include "starter.h"
#include "runstop.h"
#include "keepstate_report.h"
#include "locals.h"

/// What the commands of a target reported reading (.KEEPSTATE): each
/// program it starts finds in its environment (reportvariable) the name of
/// a new, empty file of its own, and what it wrote there is read once it
/// has ended.
struct commandreports {
  reportfiles files;
  /// A report file could not be made or read: the files may be incomplete.
  bool lost = false;
};

/// Removes the report files of `run`'s ended commands that were written
/// again after they were read (by a process a command left behind).
void removelatereports(commandrun& run);

/// The commands of one target.
class cmdsequence {
 public:
  /// Where the commands' streams go and when mk392's lines are written.
  struct mode {
    /// The commands' standard input; -1: the program's own (the terminal).
    int in = -1;
    /// A parallel build: what the commands write and mk392's lines about
    /// them are collected and written as one block when the commands end,
    /// after which come mk392's messages about the target. Otherwise
    /// everything goes straight out, and the target is the run's current
    /// target while its command runs.
    bool collect = false;
    /// Standard output and standard error are one file: one file collects
    /// both, which keeps their order.
    bool onefile = false;
    /// Where collected output is kept.
    std::string dir;
  };

  /// How far the sequence has got.
  enum class state {
    running,  ///< a command runs: completed() with its status when it ends
    /// The next command, a nested make that cannot run in a copy of the
    /// program (nestedcopy.h), waits until nothing else runs.
    alone,
    ended,    ///< the commands have ended; result() tells how
    failed,   ///< a command failed that ends the run (no -k, not excused)
    stopped,  ///< a nested make in a copy of the program ended the run; stop() tells how
  };

  /// The commands run in `run`. `target`: null for .INIT and .DONE. `locals`: with `putback`, the
  /// target's local macros ($@ $* $< $? $! and their D and F forms), which
  /// become the run's again before each of its commands is expanded, since
  /// other targets' are defined in between (a parallel build). `reports`: when given, what the
  /// commands report reading is added to it.
  cmdsequence(commandrun& run, const std::string* target, const std::vector<command*>& cmds,
              const mode& how, localscope locals = {}, bool putback = false,
              commandreports* reports = nullptr);
  ~cmdsequence();
  cmdsequence(const cmdsequence&) = delete;
  cmdsequence& operator=(const cmdsequence&) = delete;

  /// Collecting: makes the files that collect the commands' output, once,
  /// before the first command starts. False when they cannot be made; the
  /// commands then write straight out.
  bool collectoutput();

  /// Goes on from the next command until one runs, waits to run alone, or
  /// the commands end or fail. A nested make of a collected sequence runs
  /// in a copy of the program, as a command that runs, when the starter
  /// makes copies and the run has a jobserver. Called again when a
  /// sequence waits alone and nothing else runs, it runs the nested make
  /// first.
  state advance(jobstarter& starter);
  /// The command that ran has ended with `st`: a failure is reported and
  /// judged; the sequence goes on as advance() does.
  state completed(jobstarter& starter, const host::childstatus& st);
  /// On the way out: the command that ran has ended with `st`; its files
  /// go and a failure is reported, and nothing more runs.
  void concluded(const host::childstatus& st);

  /// While a nested make runs in a copy of the program: the descriptor
  /// through which the copy tells how far it got, -1 otherwise; and the
  /// reading of what it told.
  int relayfd() const;
  void readrelay();
  /// How a nested make in a copy ended the run (state::stopped, or on the
  /// way out): what its own way out was, the interrupt notice included.
  const runstop& stop() const { return copystop; }
  bool copystopped() const { return hascopystop; }

  /// Writes what was collected, then mk392's messages about the target.
  void flush();

  const std::string& target() const { return name; }
  /// The place of the build its commands run in (the timeline's row).
  void onslot(int s) { slot = s; }
  /// The command that runs; 0 while none does.
  int pid() const { return child; }
  /// 0, or 1 when -k abandoned the target.
  int result() const { return abandoned ? 1 : 0; }

 private:
  /// A command has ended: its files go, a failure is reported and the
  /// target removed. True when it failed.
  bool conclude(const host::childstatus& st);
  /// A command has ended with `st`: true when the sequence goes on with
  /// the next one, else `end` says how it ends.
  bool goeson(const host::childstatus& st, state& end);
  /// Removes the target's file unless it is precious, with its message.
  void removeown();
  /// Runs the command that runs now, a nested make, in this process.
  void runnested();
  /// Starts the program of the command that runs now: true when it runs,
  /// else `failed` is how its start failed.
  bool startcommand(jobstarter& starter, host::childstatus& failed);
  /// Runs the nested make of the command that runs in a copy of the
  /// program; false when none can be made.
  bool startcopy(jobstarter& starter);
  /// The copy has ended with `st`: true when the sequence goes on with
  /// the next command, else `end` says how it ends.
  bool copyended(const host::childstatus& st, state& end);
  /// What the end of the copy leaves: the nested run's effects taken over,
  /// and unless the copy died its command's files gone and, when it
  /// stopped the run, the outer target removed.
  nestedcopy::outcome::kind endcopy(const host::childstatus& st);
  /// Starts a program; with reports, it alone finds its report file named
  /// in its environment.
  bool start(jobstarter& starter, const std::vector<std::string>& argv,
             const host::childstreams& streams, int& pid, int& starterr);
  /// Makes the report file of the command that runs next, once (with
  /// reports; when none can be made, the reports are lost).
  void openreport();
  /// Removes the report file of a command that will not run as a program.
  void dropreport();
  /// Reads and removes the report file of the command that ended: only a
  /// regular file is read; anything else in its place is removed with a
  /// warning, and the reports are lost.
  void takereport();
  /// mk392's own text about the target (a notice); sayline adds the end
  /// of the line (an echoed command).
  void say(const std::string& text);
  void sayline(const std::string& line);
  /// A message about the target (a failure, a removal).
  void report(std::string text);
  /// The command that ran since `began` has ended: its span in the run's
  /// timeline, when one is kept.
  void traced();

  commandrun& run;
  std::string name;
  bool hasname;
  const std::vector<command*>& cmds;
  mode how;
  localscope locals;
  bool putback;
  std::size_t cursor = 0;  ///< the command that runs or runs next
  readycommand running;    ///< the command that runs now
  std::string cmdfilename;  ///< its temporary command file, if it has one
  commandreports* reports;
  std::string reportname;  ///< the report file of the command that runs, if any
  int child = 0;
  int slot = 0;
  std::int64_t began = -1;  ///< when the command that runs started (the timeline's clock); -1: none
  /// The copy of the program that runs the nested make of `running`.
  std::unique_ptr<nestedcopy> copy;
  runstop copystop;
  bool hascopystop = false;
  bool waitsalone = false;
  bool abandoned = false;
  int out = -1;  ///< where its output is collected
  int err = -1;  ///< the same as `out` when both streams are one file
  std::vector<std::string> messages;  ///< written after the block
};

#endif
