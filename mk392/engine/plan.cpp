// The plan of a run: the engine's walk (walk.h) with a policy that notes
// what a run would do instead of doing it. Where the engine records a
// target's time in the target record, the plan keeps the time in a table
// of its own; where the engine runs commands, the plan marks the node. The
// walk decides what is out of date and what time a target has once its
// commands were handed on, for the plan as for a run.
#include "plan.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine.h"
#include "host.h"
#include "enginerun.h"
#include "keeprun.h"
#include "nameindex.h"
#include "state.h"
#include "messages.h"
#include "walk.h"

namespace {

/// Ends a plan ahead (planahead) where the run would end.
struct stopplan {};

struct planpolicy {
  explicit planpolicy(enginerun& run) : run(run) {}
  enginerun& run;
  plan p;
  /// A cycle or a missing target ends the plan instead of the run.
  bool ahead = false;

  static constexpr bool setslocals = false;

  /// The node of `name`, made when there is none. The nodes are found
  /// through a flat table of their numbers and the high half of their
  /// names' hashes, each name kept once, in its node, so that a plan of
  /// any size costs the same for each name and a place of another name is
  /// passed over without reading that node.
  std::size_t node(const std::string& name) {
    const std::size_t near = recentnode(name);
    if (near != nonode) return near;
    const std::size_t hash = namehash(name);
    if (2 * (p.nodes.size() + 1) > places.size()) grow();
    const std::size_t mask = places.size() - 1;
    const std::uint32_t tag = tagof(hash);
    std::size_t i = hash & mask;
    for (; places[i].index != 0; i = (i + 1) & mask)
      if (places[i].tag == tag && p.nodes[places[i].index - 1].name == name)
        return remember(places[i].index - 1);
    const filetime_t time = filetime(name);
    places[i] = place{tag, static_cast<std::uint32_t>(p.nodes.size() + 1)};
    plannode& n = p.nodes.emplace_back();
    n.name = name;
    n.time = time;
    return remember(p.nodes.size() - 1);
  }
  /// Room in the node table for `count` nodes at once, so that it is not
  /// spread anew as it fills.
  void reserve(std::size_t count) {
    std::size_t size = 1024;
    while (size < 2 * count) size *= 2;
    if (size <= places.size()) return;
    places.assign(size, place{});
    for (std::size_t k = 0; k < p.nodes.size(); ++k) placeat(k, namehash(p.nodes[k].name));
  }
  /// The node of a name that has one.
  std::size_t nodeat(const std::string& name) {
    const std::size_t near = recentnode(name);
    if (near != nonode) return near;
    const std::size_t hash = namehash(name);
    const std::size_t mask = places.size() - 1;
    const std::uint32_t tag = tagof(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
      if (places[i].tag == tag && p.nodes[places[i].index - 1].name == name)
        return remember(places[i].index - 1);
  }

  /// The walk asks for the time of a target, of its source and of the
  /// target again, one after the other: a name of the nodes reached last,
  /// or the name asked last, is answered again without the disk, for as
  /// long as the disk's answers stand.
  filetime_t filetime(const std::string& name) {
    if (interrupted) stoprun(1);
    if (steady && run.disk().generation() != generation) steady = false;
    if (steady) {
      const std::size_t near = recentnode(name);
      if (near != nonode) return p.nodes[near].time;
      if (lastname == name && !lastname.empty()) return lasttime;
    }
    lasttime = ::filetime(run, name, false);
    lastname = name;
    return lasttime;
  }
  filetime_t now() const { return run.now; }
  static bool predicts() { return true; }
  /// The time of a target record as the engine would have set it.
  filetime_t recorded(const target* t) {
    const filetime_t* at = times.find(t);
    return at != nullptr ? *at : t->time;
  }
  void record(target* t, filetime_t time) { times.set(t, time); }
  /// The node's commands would run.
  int commands(walkframe& f, const std::vector<command*>& cmds, commandsof how) {
    plannode& n = p.nodes[f.node];
    if (how == commandsof::fallback) n.kind = plankind::fallback;
    if (!n.outofdate) ++p.outofdate;
    n.outofdate = true;
    if (!n.runs && !cmds.empty()) {
      n.runs = true;
      ++p.runs;
    }
    return 0;
  }
  static void deplocals(const std::string&, const std::string&) {}

  const keepstate* kept() const { return run.keep.get(); }
  bool always() const { return run.opts.always; }
  /// The engine's decision from the state, with the file times as the
  /// walk sees them: a file whose commands will have run is made anew.
  bool outofdate(const walkframe& f, const std::vector<command*>& cmds, commandsof how, bool bytimes,
                 diskinterface& times, keptas kept) {
    if (run.keep == nullptr) return bytimes;
    /// Made by the plan: a run keeps it anew, or forgets it.
    if (kept != keptas::is) return kept != keptas::anew;
    bool newermissing = false;
    if (f.r != nullptr)
      for (const target* d : f.r->deps)
        if (recorded(d) > f.ttime && ::filetime(run, d->name, false) == NOTIME) newermissing = true;
    keepviewfiles files(run, times);
    return keepoutofdate(run, f, cmds, how, bytimes, newermissing, sums, false, files, false, 0);
  }
  static int debug() { return 0; }
  static void showcompare(const std::string&, filetime_t, const std::string&, filetime_t) {}
  [[noreturn]] void fatal(const std::string& text) {
    if (ahead) throw stopplan{};
    fatalerror(run, 1, text);
  }
  static void prefetch(const std::string&) {}

  void reached(walkframe& f) { f.node = static_cast<std::uint32_t>(node(f.name)); }
  /// Examined before the plan began: named by -W.
  void examined(walkframe& f) {
    if (times.find(f.t) == nullptr) p.nodes[f.node].kind = plankind::justmade;
  }
  void ruled(walkframe& f) { p.nodes[f.node].hasrule = true; }
  void ownrule(walkframe& f) { p.nodes[f.node].kind = plankind::commands; }
  void edge(walkframe& f, const target* d) { p.nodes[f.node].deps.push_back(nodeat(d->name)); }
  void foundsource(walkframe& f) {
    const std::size_t source = node(f.src());
    plannode& n = p.nodes[f.node];
    n.kind = plankind::suffix;
    n.via = f.search->srule->targ->name;
    n.source = source;
  }
  static void settled(walkframe&) {}

 private:
  /// The nodes found or made last, newest first: a target and its source
  /// (more would cost each name that is new more than they spare).
  std::array<std::size_t, 2> recent = {nonode, nonode};
  std::size_t recentnode(const std::string& name) const {
    for (const std::size_t k : recent)
      if (k != nonode && p.nodes[k].name == name) return k;
    return nonode;
  }
  std::size_t remember(std::size_t k) {
    if (recent[0] != k) {
      for (std::size_t i = recent.size() - 1; i > 0; --i) recent[i] = recent[i - 1];
      recent[0] = k;
    }
    return k;
  }
  /// The disk's answers when the plan began: while they stand, the times
  /// of the nodes and of the name asked last are still the disk's.
  std::uint64_t generation = run.disk().generation();
  bool steady = true;
  std::string lastname;
  filetime_t lasttime = NOTIME;

  /// A place of the node table: the node's number + 1 (0: a free place)
  /// and the high half of its name's hash.
  struct place {
    std::uint32_t tag = 0;
    std::uint32_t index = 0;
  };
  static std::uint32_t tagof(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
  }
  /// A power of two places, at most half of them used.
  std::vector<place> places;
  void grow() { reserve(places.size()); }
  /// Puts node k, whose name has the hash `hash`, into a free place.
  void placeat(std::size_t k, std::size_t hash) {
    const std::size_t mask = places.size() - 1;
    std::size_t i = hash & mask;
    while (places[i].index != 0) i = (i + 1) & mask;
    places[i] = place{tagof(hash), static_cast<std::uint32_t>(k + 1)};
  }

  /// The times the engine would have put into target records: a flat
  /// table by the record's address.
  class timetable {
   public:
    const filetime_t* find(const target* t) const {
      if (slots.empty()) return nullptr;
      const std::size_t mask = slots.size() - 1;
      for (std::size_t i = spread(t) & mask; slots[i].t != nullptr; i = (i + 1) & mask)
        if (slots[i].t == t) return &slots[i].time;
      return nullptr;
    }
    void set(const target* t, filetime_t time) {
      if (2 * (used + 1) > slots.size()) grow();
      const std::size_t mask = slots.size() - 1;
      std::size_t i = spread(t) & mask;
      for (; slots[i].t != nullptr; i = (i + 1) & mask)
        if (slots[i].t == t) {
          slots[i].time = time;
          return;
        }
      slots[i] = slot{t, time};
      ++used;
    }

   private:
    struct slot {
      const target* t = nullptr;
      filetime_t time = NOTIME;
    };
    static std::size_t spread(const target* t) {
      return static_cast<std::size_t>(
          ((reinterpret_cast<std::uintptr_t>(t) >> 4) * 0x9e3779b97f4a7c15ull) >> 16);
    }
    void grow() {
      std::vector<slot> bigger(slots.empty() ? 1024 : 2 * slots.size());
      const std::size_t mask = bigger.size() - 1;
      for (const slot& s : slots) {
        if (s.t == nullptr) continue;
        std::size_t i = spread(s.t) & mask;
        while (bigger[i].t != nullptr) i = (i + 1) & mask;
        bigger[i] = s;
      }
      slots.swap(bigger);
    }
    std::vector<slot> slots;  ///< empty, or a power of two places
    std::size_t used = 0;
  };
  timetable times;
  keepsums sums;
};

void planall(planpolicy& policy, const std::vector<std::string>& goals) {
  /// Room for a node of each record and one source for each: the nodes
  /// are not moved while the plan grows.
  policy.p.nodes.reserve(2 * policy.run.records.targetindex.size() + goals.size());
  policy.reserve(policy.p.nodes.capacity());
  /// A plan of many nodes fills megabytes at once.
  host::largepages(policy.p.nodes.data(), policy.p.nodes.capacity() * sizeof(plannode));
  walk<planpolicy> w(policy);
  for (const std::string& goal : goals) {
    w.call(goal, true);
    policy.p.goals.push_back(policy.node(goal));
  }
}

}  // namespace

plan makeplan(enginerun& run, const std::vector<std::string>& goals) {
  planpolicy policy(run);
  planall(policy, goals);
  return std::move(policy.p);
}

plan planahead(enginerun& run, const std::vector<std::string>& goals) {
  planpolicy policy(run);
  policy.ahead = true;
  try {
    planall(policy, goals);
  } catch (const stopplan&) {
    /// What was planned up to there is the plan.
  }
  return std::move(policy.p);
}

const rule* planrule(enginerun& run, const plannode& n) {
  switch (n.kind) {
    case plankind::commands:
      return findrule(run, n.name);
    case plankind::suffix:
      return findrule(run, n.via);
    case plankind::fallback:
      return defaultrule(run);
    default:
      return nullptr;
  }
}
