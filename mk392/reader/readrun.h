// What the makefile reader keeps of a run, in front of its records: a run
// as the reader, and every layer above it, is handed it.
#ifndef MK392_READRUN_H
#define MK392_READRUN_H

#include <string>
#include <string_view>
#include <unordered_set>

#include "linereader.h"
#include "localscope.h"
#include "state.h"

/// A run with the reader's state.
struct readrun : makerun {
  /// A fresh outermost run.
  readrun() = default;
  /// A run nested in `parent`: it starts with the local macros of the
  /// target whose commands started it.
  explicit readrun(readrun& parent) : makerun(parent), locals(parent.localsnow->flattened()) {}

  /// The run this one is nested in, as the reader knows it; null for the
  /// outermost. A nested run is made only from a run of its own kind.
  readrun* parentrun() const { return static_cast<readrun*>(parent); }

  /// The makefile being read and its line, which messages name; -1 while
  /// no line is read.
  std::string curfile;
  int curline = -1;
  /// The line reader's buffer of the makefile being read.
  linebuffer physical;
  /// The host names of the makefiles being read now (an include of one of
  /// them would read it again without end). A nested run starts from a
  /// command, never while its parent reads, so each reads on its own.
  std::unordered_set<std::string_view> reading;
  /// How deep the expansion of values that refer to values has gone; a
  /// command is expanded before it runs, so a nested run starts at 0.
  int expanddepth = 0;
  /// The rule of the first target the makefiles name that does not start
  /// with '.': the goal when the command line gives none.
  rule* firstrule = nullptr;
  /// A makefile of the run holds the special target .KEEPSTATE.
  bool keeping = false;

  /// The local macros ($@ ...) of the target whose commands the run
  /// expands now (locals.h), and the scope they are looked up in first:
  /// these, or a target's of its own in front of them.
  localscope locals;
  localscope* localsnow = &locals;
  /// Whether the command line fixed each local macro, asked once.
  bool localfixed[localslots] = {};
  bool localfound[localslots] = {};
  /// Whether the command line fixed any of them: -1 while not asked.
  int anylocalfixed = -1;
};

#endif
