// The progress line of a parallel build at a terminal: "[done/total]
// target" on the bottom line of the screen, rewritten in place whenever
// mk392 waits for a command. done counts the targets whose commands have
// ended, total the targets the build expects to make (its plan, corrected
// as the build finds out more), target is the last one that started.
// Whatever mk392 writes goes above the line: the line leaves the screen
// first and comes back at the next wait.
//
// The parallel builds of nested runs add to the count of the line that
// runs: they happen in turn, innermost last, so each call below is about
// the build that started last.
#ifndef MK392_PROGRESS_H
#define MK392_PROGRESS_H

#include <string>
#include <vector>

/// What the line needs of standard output. The real one asks the platform
/// layer; a test puts in one of its own.
struct progressterminal {
  virtual ~progressterminal() = default;
  /// True when standard output is a terminal that can show the line.
  virtual bool canshow() = 0;
  /// Its width in columns; 0 when it is not known.
  virtual int columns() = 0;
};

/// Puts `t` in place (nullptr: the real one) and forgets the line.
void setprogressterminal(progressterminal* t);

/// A parallel build of `goals` starts. At a terminal that can show the
/// line, and neither -s nor .SILENT in force, it counts: its plan is
/// added to the total of the line (a new line when no build counts now).
void progressstart(const std::vector<std::string>& goals);

/// The build that started last has ended: what it planned and did not
/// start leaves the total, and the line leaves the screen.
void progressstop();

/// The commands of `target` start.
void progressbegun(const std::string& target);

/// The commands of a target have ended.
void progressended();

/// The engine is done with `target`: if the plan expected its commands to
/// run and they did not, the total shrinks.
void progresssettled(const std::string& target);

/// mk392 is about to wait for a command: the line is brought up to date
/// on the screen.
void progressshow();

/// mk392 is about to write: the line leaves the screen.
void progresshide();

/// What mk392 has just written to standard output ended with the byte
/// `last` (-1: nothing was written). The line never goes over a line that
/// has not ended: it comes back below it.
void progresswrote(int last);

/// The program ends with `status`: after a failure the line stays on the
/// screen as the last line, so that it shows how far the build got.
void progressleave(int status);

#endif
