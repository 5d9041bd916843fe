// A whole run: what the main flow keeps of it in front of what every layer
// below keeps. The main flow makes the outermost run and each nested one.
#ifndef MK392_MAINRUN_H
#define MK392_MAINRUN_H

#include <string>
#include <vector>

#include "enginerun.h"

/// A run with the main flow's state.
struct mainrun : enginerun {
  /// A fresh outermost run.
  mainrun() = default;
  /// A run nested in `parent`: it reads its own command line, and adds
  /// its compile database entries to the parent's list.
  explicit mainrun(mainrun& parent) : enginerun(parent), compdb(parent.compdb) {}

  /// The run this one is nested in; null for the outermost.
  mainrun* parentrun() const { return static_cast<mainrun*>(parent); }

  // What the command line gave.
  std::vector<std::string> goals;      ///< in order
  std::vector<std::string> makefiles;  ///< -f names, in order
  std::vector<std::string> cmdmacros;  ///< mac=def words, in order
  std::string makeflags;               ///< "MAKEFLAGS+=" and the words passed on
  int dcount = 0;                      ///< number of -D letters

  /// The run has changed to its -G directory; opts.workdir is the one it
  /// came from.
  bool movedin = false;
  /// mk392 --compdb: the entries of the compile database, which nested
  /// runs add theirs to; null otherwise.
  std::vector<std::string>* compdb = nullptr;
  /// The directory of the run's "Entering directory" line
  /// (--print-directory); empty while it printed none.
  std::string entered;
};

#endif
