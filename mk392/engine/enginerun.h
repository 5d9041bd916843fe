// What the update engine keeps of a run: a run as the engine, and the
// main flow above it, is handed it.
#ifndef MK392_ENGINERUN_H
#define MK392_ENGINERUN_H

#include "commandrun.h"

/// A run with the engine's state.
struct enginerun : commandrun {
  /// A fresh outermost run.
  enginerun() = default;
  /// A run nested in `parent`.
  explicit enginerun(enginerun& parent) : commandrun(parent) {}

  /// The run this one is nested in, as the engine knows it; null for the
  /// outermost.
  enginerun* parentrun() const { return static_cast<enginerun*>(parent); }
};

#endif
