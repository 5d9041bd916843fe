// The count that a progress line shows (progress.h), kept apart from the
// line so that a copy of the program that runs a nested make (nestedcopy.h)
// keeps it too and tells it to the line's process.
#ifndef MK392_PROGRESSCOUNT_H
#define MK392_PROGRESSCOUNT_H

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

/// The count a progress line shows: the targets whose commands have ended,
/// the targets the builds that count expect to make (their plans,
/// corrected as they find out more), and the target that started last.
/// The builds of nested runs start and end inside the outer run's, so
/// each call is about the build that started last.
class progresscount {
 public:
  /// A build starts; its plan is added to the total when it counts. True
  /// when it is the first that counts while none does: the count starts
  /// again from nothing.
  bool started(bool counts, bool nested, const std::function<std::vector<std::string>()>& planned);
  /// The build that started last ends: what it planned and did not start
  /// leaves the total. True when that was a nested run's build and no
  /// build is left.
  bool ended();
  /// The commands of `target` start.
  void begun(const std::string& target);
  /// The commands of a target have ended.
  void finished();
  /// If the plan expected the target's commands to run and they did not,
  /// the total shrinks.
  void settled(const std::string& target);
  /// What a copy of the program that runs a nested make counted since it
  /// last told (nestedcopy.h).
  void add(int total, int done, const std::string& last);

  /// The build that started last counts.
  bool counting() const { return !builds.empty() && builds.back().counts; }
  bool building() const { return !builds.empty(); }

  int done = 0;
  int total = 0;
  int cached = 0;  ///< of those done, the targets the result cache served
  std::string last;  ///< the target that started last

 private:
  /// A parallel build in progress.
  struct build {
    bool counts = false;
    bool nested = false;
    /// The targets its plan expects to run that have not started yet.
    std::unordered_set<std::string> planned;
  };
  bool anycounts() const;
  std::vector<build> builds;  ///< innermost last
};

#endif
