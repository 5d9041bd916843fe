// The timeline of a run (--trace=FILE): each command a span on the place
// (slot) of the build that ran it, written as it ends into a file of the
// Chrome trace event format (its array form), which the Perfetto UI and
// chrome://tracing open. A nested run in a copy of the program
// (nestedcopy.h) writes into the same file, as a process of its own; the
// program that opened the file closes it, with the targets of the build's
// critical path on a row of their own, also on the way out of a run that a
// stop signal ended. A file cut short (the program was killed) holds every
// event written before, and viewers read it without its closing bracket.
#ifndef MK392_TRACE_H
#define MK392_TRACE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class tracer {
 public:
  tracer();
  ~tracer();
  tracer(const tracer&) = delete;
  tracer& operator=(const tracer&) = delete;

  /// Writes the timeline into `file` (made afresh). Without a file the
  /// spans are only counted, for the summary. False with `err` when the
  /// file cannot be made.
  bool open(const std::string& file, int& err);

  /// Microseconds since the tracer was made (a copy of the program counts
  /// on from its parent's start).
  std::int64_t now() const;

  /// A command of `target` (empty: .INIT, .DONE) ran on `slot` from
  /// `start` to `end`; `line` is what it ran.
  void command(const std::string& target, const std::string& line, int slot, std::int64_t start,
               std::int64_t end);

  /// What the commands of `target` took in this program, in microseconds
  /// (from the start of its first to the end of its last); -1 when none of
  /// its commands ran here.
  std::int64_t spent(const std::string& target) const;
  /// The first start and the last end of its commands here.
  bool span(const std::string& target, std::int64_t& start, std::int64_t& end) const;

  /// The targets of the build's critical path, from its first to the goal,
  /// and the time its commands took together (microseconds).
  void critical(const std::vector<std::string>& chain, std::int64_t length);
  /// The time of the critical path (0 until critical()).
  std::int64_t criticaltime() const { return criticallength; }

  /// Ends the file: the critical path's row and the end of the text. Only
  /// in the program that opened it; a copy of the program leaves it open.
  void close();

 private:
  struct times {
    std::int64_t first = 0, last = 0;
  };
  /// Writes one event (a JSON object) as one append, so that a copy's
  /// events never cut into this program's.
  void event(const std::string& json);
  /// The names of this process and of `slot` in it, once each.
  void name(int slot);

  int fd = -1;
  long opener = 0;  ///< the process that opened the file
  long named = 0;   ///< the process whose names were written
  std::vector<bool> slotsnamed;
  std::int64_t base;  ///< the clock's reading at the start
  std::unordered_map<std::string, times> targets;
  std::vector<std::string> chain;
  std::int64_t criticallength = 0;
};

/// "critical path 2.8 s of 3.1 s wall": the critical path's time and the
/// wall time of the run, both in microseconds.
std::string tracesummary(std::int64_t critical, std::int64_t wall);

/// `text` as a JSON string, with its quotes.
std::string jsonstring(const std::string& text);

#endif
