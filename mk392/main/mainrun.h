// A whole run: what the main flow keeps of it in front of what every layer
// below keeps. The main flow makes the outermost run and each nested one.
#ifndef MK392_MAINRUN_H
#define MK392_MAINRUN_H

#include "enginerun.h"

/// A run with the main flow's state.
struct mainrun : enginerun {
  /// A fresh outermost run.
  mainrun() = default;
  /// A run nested in `parent`.
  explicit mainrun(mainrun& parent) : enginerun(parent) {}

  /// The run this one is nested in; null for the outermost.
  mainrun* parentrun() const { return static_cast<mainrun*>(parent); }
};

#endif
