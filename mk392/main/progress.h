// How far a build has got: what the engine and the job table tell about
// it, and the progress line of a parallel build at a terminal, which shows
// "[done/total] target" on the bottom line of the screen, rewritten in
// place whenever mk392 waits for a command. done counts the targets whose
// commands have ended, total the targets the build expects to make (its
// plan, corrected as the build finds out more), target is the last one
// that started. Whatever mk392 writes goes above the line: the line leaves
// the screen first and comes back at the next wait.
//
// The parallel builds of nested runs add to the count of the line that
// runs: those run in this process happen in turn, innermost last, so each
// call below is about the build that started last; a nested run in a copy
// of the program counts on its own and tells what it counted, which the
// line adds when mk392 wakes from a wait.
#ifndef MK392_PROGRESS_H
#define MK392_PROGRESS_H

#include <functional>
#include <string>
#include <vector>

#include "buildstatus.h"
#include "progresscount.h"

/// What the line needs of standard output. The real one asks the platform
/// layer; a test puts in one of its own.
struct progressterminal {
  virtual ~progressterminal() = default;
  /// True when standard output is a terminal that can show the line.
  virtual bool canshow() = 0;
  /// Its width in columns; 0 when it is not known.
  virtual int columns() = 0;
};

/// The terminal of standard output, through the platform layer.
struct hostterminal final : progressterminal {
  bool canshow() override;
  int columns() override;
};

/// A terminal that never shows the line: that of a run started by another
/// make, whose line would break up the lines of the make that started it.
struct noterminal final : progressterminal {
  bool canshow() override { return false; }
  int columns() override { return 0; }
};

/// The progress line. It counts a parallel build at a terminal that can
/// show it, with neither -s nor .SILENT in force.
class progressline : public buildstatus {
 public:
  explicit progressline(progressterminal& terminal) : terminal(terminal) {}

  /// Its plan is added to the total of the line (a new line when no build
  /// counts now).
  void buildstarted(bool silent, bool nested,
                    const std::function<std::vector<std::string>()>& planned) override;
  /// What the build planned and did not start leaves the total, and the
  /// line leaves the screen.
  void buildended() override;
  void targetbegun(const std::string& target) override;
  void targetended() override;
  void targetsettled(const std::string& target) override;
  /// A target the result cache served is done, and counted apart.
  void targetcached(const std::string& target) override;
  bool counts() const override { return count.counting(); }
  void nestedprogress(int total, int done, const std::string& last) override;
  /// The line is brought up to date on the screen.
  void waiting() override;
  /// The line leaves the screen.
  void hide() override;
  /// The line never goes over a line that has not ended: it comes back
  /// below it.
  void wrote(int last) override;
  /// After a failure the line stays on the screen as the last line, so
  /// that it shows how far the build got.
  void leave(int status) override;

 private:
  std::string linetext() const;
  void draw(const std::string& text, const char* end);

  progressterminal& terminal;
  progresscount count;
  /// A build counted on the line, and the line has not been forgotten.
  bool used = false;
  std::string shown;  ///< the text on the screen; empty when the line is off it
  bool midline = false;  ///< standard output ended in the middle of a line
};

#endif
