// The plan of a run: the targets the update engine would reach from the
// goals, how it would make each of them and whose commands would run,
// worked out without running, touching or recording anything.
#ifndef MK392_PLAN_H
#define MK392_PLAN_H

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"

struct enginerun;

/// How the engine would deal with a target.
enum class plankind {
  none,      ///< nothing makes it: a file, or a rule without commands that no suffix rule helps
  commands,  ///< the commands of its own rule
  suffix,    ///< a suffix rule (`via`) from the source `source`
  fallback,  ///< the commands of .DEFAULT
  justmade,  ///< named by -W: counts as just made, its rule is not looked at
};

/// A node number that stands for no node.
constexpr std::size_t nonode = static_cast<std::size_t>(-1);

struct plannode {
  std::string name;
  plankind kind = plankind::none;
  bool hasrule = false;           ///< it has a rule of its own (-W targets: not looked at)
  std::vector<std::size_t> deps;  ///< its rule's dependencies, in rule order (repeats kept)
  std::size_t source = nonode;    ///< kind suffix: the source the suffix rule found
  std::string via;                ///< kind suffix: the suffix rule, as ".c.obj"
  filetime_t time = NOTIME;       ///< the file's time before the run; NOTIME: no file
  bool outofdate = false;         ///< its commands would run
  bool runs = false;              ///< out of date, and its commands are not an empty list
};

struct plan {
  std::vector<plannode> nodes;     ///< in the order the engine first reaches them
  std::vector<std::size_t> goals;  ///< the goals' nodes, in the order given
  std::size_t outofdate = 0;       ///< the number of nodes whose commands would run
  std::size_t runs = 0;            ///< the number of nodes that run something
};

/// Walks the run's records from `goals` as the engine's maketarget would, one
/// goal after the other, with the file times of disk(). A target whose
/// commands would run counts from then on as made, as in a run (walk.h);
/// -n, -t and -q change nothing.
/// Ends the run as the engine would on a dependency cycle, on a missing
/// target that nothing makes and on an interrupt.
plan makeplan(enginerun& run, const std::vector<std::string>& goals);

/// The plan of the work ahead of a build: as makeplan, but a cycle or a
/// missing target that nothing makes ends the plan where it is met, not
/// the run, and nothing is written; the engine reports it when it gets
/// there.
plan planahead(enginerun& run, const std::vector<std::string>& goals);

/// The rule whose commands node `n` hands on: its own, the suffix rule's
/// or .DEFAULT's; null for a node that hands on none.
const rule* planrule(enginerun& run, const plannode& n);

#endif
