// How a run ends before it has done its work.
#ifndef MK392_RUNSTOP_H
#define MK392_RUNSTOP_H

#include <string>

/// Thrown where a run has to end: a fatal error, an interrupt noticed at
/// one of its checks, a failing command, the usage text. It carries the
/// exit status and, for an error, the message as it is to be written; the
/// top of the run writes it, waits for the commands that still run,
/// prints the interrupt notice and removes the half-made target, in that
/// order, and a nested run's top hands it on to its parent's.
struct runstop {
  int status = 1;
  /// "mk392: ..." and its newline; empty once written, or for none.
  std::string message;
  /// The interrupt notice has been written.
  bool noticed = false;
};

/// Ends the run with `status` (a message of its own, if any, has been
/// written).
[[noreturn]] inline void stoprun(int status) { throw runstop{status, {}, false}; }

#endif
