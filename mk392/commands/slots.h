// The job slots of a run: how many targets its parallel builds run at once,
// and GNU make's jobserver (common/jobserver.h), through which they are
// shared with every make of a larger build. A run with -j N of its own
// serves N slots to the programs it starts; a run started with a jobserver
// in MAKEFLAGS and no -j of its own builds on that jobserver's tokens; a
// nested run builds on its parent's slots.
#ifndef MK392_SLOTS_H
#define MK392_SLOTS_H

#include <string>
#include <vector>

#include "action.h"
#include "jobserver.h"
#include "commandrun.h"

/// Sets up the slots of `run` once its makefiles are read, before its
/// first command: its pool (run.pool) and the most targets its builds run
/// at once (run.opts.jobs). Nothing is set up where no program runs (-n,
/// -q, -t). A run without a -j of its own builds on its parent's pool when
/// it is nested in a run that has one; else the outermost run joins the
/// jobserver that MAKEFLAGS names, if it names one (one that cannot be
/// used gives one warning and a serial run). Otherwise a count above 1 (a
/// -j of the run's own, or one in MAKEFLAGS without a jobserver word)
/// makes the run a jobserver of its own.
void setupslots(commandrun& run);

/// The slots one job table takes from the run's pool (null: there is none,
/// and only the table's places count). The table's first job has a slot of
/// its own (the implicit slot of the process, or in a nested table the slot
/// of the outer target that waits for it); each further one needs a
/// token. Tokens held by outer tables when the table is made stay theirs;
/// what the table took it gives back when it goes.
class tableslots {
 public:
  explicit tableslots(host::jobserver* pool)
      : js(pool), base(pool != nullptr ? pool->tokens() : 0) {}
  ~tableslots() { fit(0); }
  tableslots(const tableslots&) = delete;
  tableslots& operator=(const tableslots&) = delete;

  /// True when one more job beside `running` may start now; takes a token
  /// for it if one is needed and there is one, without waiting.
  bool room(int running);
  /// Gives back the tokens that `running` jobs do not need.
  void fit(int running);
  /// The jobserver a token comes from; null when there is none.
  host::jobserver* pool() const { return js; }

 private:
  host::jobserver* js;
  int base;
};

/// True when the command is taken for a make that shares the run's slots,
/// and so inherits the jobserver's descriptors: its program, or for a
/// command that runs through /bin/sh any of its words (cut at blanks and
/// the shell's punctuation), names make, gmake, ninja, mk392 or the program
/// that MAKE names (the name after the last '/').
bool recursive(const makerun& run, const readycommand& rc);

/// Around the start of one program of `run`: the MAKEFLAGS of its
/// environment when the run serves its slots (the options that GNU make
/// reads as mk392 does, -jN and the jobserver's words), and for a
/// recursive command the jobserver's descriptors. The program's own
/// environment is as before once the object goes.
class slotsforstart {
 public:
  slotsforstart(const commandrun& run, const readycommand& rc);
  ~slotsforstart();
  slotsforstart(const slotsforstart&) = delete;
  slotsforstart& operator=(const slotsforstart&) = delete;

 private:
  host::jobserver::inheritance let;
  bool setflags = false;
  bool hadflags = false;
  std::string oldflags;
};

/// The MAKEFLAGS that the programs of `run` get when it serves
/// its slots: the letters of the options that mean the same to GNU make
/// (B e i k s, without a dash, as GNU make writes them), then the pool's
/// words, and -r after their "--"; empty when their environment keeps its
/// MAKEFLAGS.
std::string childmakeflags(const commandrun& run);

#endif
