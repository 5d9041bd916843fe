// What a run tells about how far its build has got (the progress line of
// a parallel build at a terminal shows it; progress.h), and the writer of
// everything mk392 itself writes to standard output and standard error,
// which takes the line off the screen first.
#ifndef MK392_BUILDSTATUS_H
#define MK392_BUILDSTATUS_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

/// What a run tells about its build. The main flow hands one to the
/// outermost run and nested runs tell their parent's; this one shows
/// nothing.
struct buildstatus {
  virtual ~buildstatus() = default;
  /// A parallel build starts (`nested`: in a nested run). `planned` gives
  /// the targets its plan expects to run, asked only when the status
  /// counts them.
  virtual void buildstarted(bool silent, bool nested,
                            const std::function<std::vector<std::string>()>& planned) {
    (void)silent, (void)nested, (void)planned;
  }
  /// The build that started last has ended.
  virtual void buildended() {}
  /// The commands of `target` start.
  virtual void targetbegun(const std::string& target) { (void)target; }
  /// The commands of a target have ended.
  virtual void targetended() {}
  /// The result cache put the files of `target` in place instead of running
  /// its commands.
  virtual void targetcached(const std::string& target) { (void)target; }
  /// The engine is done with `target`, whether or not its commands ran.
  virtual void targetsettled(const std::string& target) { (void)target; }
  /// The build that started last counts what it makes, so that a copy of
  /// the program that runs a nested make (nestedcopy.h) counts too.
  virtual bool counts() const { return false; }
  /// What such a copy counted since it last told: targets added to the
  /// total and to those done, and the target that started last (empty:
  /// none since).
  virtual void nestedprogress(int total, int done, const std::string& last) {
    (void)total, (void)done, (void)last;
  }
  /// mk392 is about to wait for a command.
  virtual void waiting() {}
  /// mk392 is about to write.
  virtual void hide() {}
  /// What mk392 has just written to standard output ended with the byte
  /// `last` (-1: nothing was written).
  virtual void wrote(int last) { (void)last; }
  /// The program ends with `status`.
  virtual void leave(int status) { (void)status; }

  // The writer. Standard output stays buffered between its writes; what
  // reaches standard error comes after all that was written before it.

  /// Writes `text` to standard output.
  void say(std::string_view text) {
    hide();
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty()) wrote(static_cast<unsigned char>(text.back()));
  }
  /// Writes `text` and a line end to standard output.
  void sayline(std::string_view text) {
    hide();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    wrote('\n');
  }
  /// Writes `text` to standard error: standard output is flushed first, so
  /// that under -w the text lands after the lines written before it, and
  /// standard error after it.
  void tell(std::string_view text) {
    hide();
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  /// Copies what the file `fd` holds (from its start) to standard output,
  /// after what went to standard error before it.
  void sayfile(int fd) {
    hide();
    std::fflush(stderr);
    wrote(host::copyout(fd, stdout));
  }
  /// Copies what the file `fd` holds (from its start) to standard error,
  /// after what went to standard output before it.
  void tellfile(int fd) {
    hide();
    std::fflush(stdout);
    host::copyout(fd, stderr);
  }
};

/// The status that shows nothing.
buildstatus& nostatus();

#endif
