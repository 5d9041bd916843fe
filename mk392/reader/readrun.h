// What the makefile reader keeps of a run, in front of its records: a run
// as the reader, and every layer above it, is handed it.
#ifndef MK392_READRUN_H
#define MK392_READRUN_H

#include <string>

#include "state.h"

/// A run with the reader's state.
struct readrun : makerun {
  /// A fresh outermost run.
  readrun() = default;
  /// A run nested in `parent`.
  explicit readrun(readrun& parent) : makerun(parent) {}

  /// The run this one is nested in, as the reader knows it; null for the
  /// outermost. A nested run is made only from a run of its own kind.
  readrun* parentrun() const { return static_cast<readrun*>(parent); }

  /// The makefile being read and its line, which messages name; -1 while
  /// no line is read.
  std::string curfile;
  int curline = -1;
};

#endif
