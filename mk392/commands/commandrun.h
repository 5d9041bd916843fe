// What the command runner keeps of a run: a run as the command runner, and
// every layer above it, is handed it.
#ifndef MK392_COMMANDRUN_H
#define MK392_COMMANDRUN_H

#include "readrun.h"

/// A run with the command runner's state.
struct commandrun : readrun {
  /// A fresh outermost run.
  commandrun() = default;
  /// A run nested in `parent`.
  explicit commandrun(commandrun& parent) : readrun(parent) {}

  /// The run this one is nested in, as the command runner knows it; null
  /// for the outermost.
  commandrun* parentrun() const { return static_cast<commandrun*>(parent); }
};

#endif
