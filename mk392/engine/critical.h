// The critical path of a build: for each target of the plan, the longest
// way from it to the goals, each target on the way weighed by how long its
// commands take. A parallel build starts, of the targets ready to run, the
// one whose way is longest, so that a long chain does not start last; the
// longest way of all is the build's critical path, which no number of
// places makes shorter.
#ifndef MK392_CRITICAL_H
#define MK392_CRITICAL_H

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plan.h"

/// How long the commands of a target took when they last ran.
struct commandtimes {
  virtual ~commandtimes() = default;
  /// Seconds; negative when nothing is known of it.
  virtual double lasttime(const std::string& target) const = 0;
};

/// The weight of each node of `p`: 0 for one that runs nothing; for one
/// that runs, the seconds `known` gives, else one for each of its commands
/// (counted in the seconds a command took on the average of those that are
/// known, when any is).
std::vector<double> planweights(enginerun& run, const plan& p, const commandtimes* known);

/// The ways of a plan.
struct planpaths {
  /// For each node, the longest way from it to a goal, its own weight and
  /// the goal's included.
  std::vector<double> remaining;
  /// For each node, the next node on that way (one that needs it), or
  /// nonode at a goal.
  std::vector<std::size_t> next;
};

/// The ways of `p` with the weights `weight`, in time linear in the size
/// of the plan. A node needs its dependencies and its suffix rule's source.
planpaths longestways(const plan& p, const std::vector<double>& weight);

/// The nodes of the longest way of all that run something, from its first
/// to the last; empty when none runs.
std::vector<std::size_t> criticalpath(const planpaths& ways, const std::vector<double>& weight);

class tracer;

/// The plan ahead of one build of `run` and the ranks of its targets (the longest
/// way from each to the goals), worked out once, when first asked: a build
/// that starts no target (a null build) plans nothing. Asked while the
/// build's walk is under way, the plan takes the targets the walk has
/// dealt with as made, and plans the rest.
class buildranks {
 public:
  buildranks(enginerun& run, const std::vector<std::string>& goals, const commandtimes* known)
      : run(run), goals(goals), known(known) {}
  /// The rank of a target of the plan; 0 for a name the plan does not know.
  double rank(const std::string& target);
  const plan& ahead();
  /// After the build: its critical path by what the commands of each target
  /// took (as the timeline has them), handed to the timeline.
  void tracecritical(tracer& t);

 private:
  void work();

  enginerun& run;
  const std::vector<std::string>& goals;
  const commandtimes* known;
  bool planned = false;
  plan p;
  std::vector<double> ranks;
  std::unordered_map<std::string_view, std::size_t> nodeof;
};

#endif
