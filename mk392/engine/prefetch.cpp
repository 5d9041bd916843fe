// The file times of a walk, asked ahead. The gathering follows the update
// engine (engine.cpp) through the records only: from a name to its
// rule's dependencies, and from a name without a rule, or with a rule
// without commands, to the sources that the suffix rules name. Which
// source a suffix search takes depends on which files exist, so the
// search goes on in rounds: each round asks for one batch of names, and
// the answers tell the next round which suffix to try next and which
// sources exist and are made in turn.
#include "prefetch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "disk.h"
#include "host.h"
#include "engine.h"
#include "enginerun.h"
#include "nameindex.h"
#include "state.h"
#include "suffixes.h"

namespace {

/// A batch is worth one more thread for each this many names: a thread
/// costs about as much to start as a hundred stat calls.
constexpr std::size_t namesperthread = 250;

/// Copies of the names that no record holds (goals and the sources the
/// suffix rules name), NUL-terminated, at addresses that stay put.
class namestore {
 public:
  /// A copy of `head` followed by `tail`.
  const char* keep(std::string_view head, std::string_view tail = {}) {
    const std::size_t size = head.size() + tail.size() + 1;
    if (room < size) {
      const std::size_t block = std::max<std::size_t>(64 * 1024, size);
      blocks.push_back(std::make_unique<char[]>(block));
      at = blocks.back().get();
      room = block;
    }
    char* copy = at;
    if (!head.empty()) std::memcpy(copy, head.data(), head.size());
    if (!tail.empty()) std::memcpy(copy + head.size(), tail.data(), tail.size());
    copy[size - 1] = '\0';
    at += size;
    room -= size;
    return copy;
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks;
  char* at = nullptr;
  std::size_t room = 0;
};

/// The rules visited so far, so that the dependencies of each are gathered
/// once: a flat table of pointers.
class ruleset {
 public:
  /// True when `r` was not in the set yet.
  bool insert(const rule* r) {
    if (2 * (used + 1) > places.size()) grow();
    const std::size_t mask = places.size() - 1;
    std::size_t i = spread(r) & mask;
    for (; places[i] != nullptr; i = (i + 1) & mask)
      if (places[i] == r) return false;
    places[i] = r;
    ++used;
    return true;
  }

 private:
  static std::size_t spread(const rule* r) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(r) >> 4) * 0x9e3779b97f4a7c15ull);
  }
  void grow() {
    std::vector<const rule*> bigger(places.empty() ? 64 : 2 * places.size());
    const std::size_t mask = bigger.size() - 1;
    for (const rule* r : places) {
      if (r == nullptr) continue;
      std::size_t i = spread(r) & mask;
      while (bigger[i] != nullptr) i = (i + 1) & mask;
      bigger[i] = r;
    }
    places.swap(bigger);
  }
  std::vector<const rule*> places;  ///< empty, or a power of two places
  std::size_t used = 0;
};

class gatherer {
 public:
  explicit gatherer(enginerun& run) : walked(run) {}
  /// `expected`: about how many names the first round gathers.
  void run(const std::vector<std::string>& goals, std::size_t expected) {
    batch = newbatch(expected);
    waiting.reserve(expected / 2);
    for (const std::string& g : goals) visit(store.keep(g), nullptr, false, true);
    /// Each round the suffix searches go on by one source; a chain of
    /// sources made from sources is as long as the suffix list at most,
    /// unless suffix rules lead round in a circle.
    const std::size_t rounds = walked.suffixrule != nullptr ? walked.suffixrule->deps.size() + 2 : 1;
    for (std::size_t round = 0; round < rounds && added != 0; ++round) {
      if (!batch->finish()) return;
      const std::unique_ptr<timebatch> answers = std::move(batch);
      std::vector<search> answered;
      answered.swap(waiting);
      batch = newbatch(0);
      for (search& s : answered) {
        const bool exists = answers->time(s.asked) != NOTIME;
        /// A source that exists is made next, and so is a missing one when
        /// the target's own dependencies may be newer than the target.
        if (exists || s.r != nullptr) visit(s.source, nullptr, false, false);
        /// A missing one sends the search on to the next suffix.
        if (!exists) {
          ++s.index;
          next(s);
        }
      }
    }
    batch->finish();
  }

 private:
  /// A suffix search waiting for the answer about its source.
  struct search {
    const char* name;         ///< the target
    const rule* r;            ///< its rule (without commands), or nullptr
    std::uint32_t stem;       ///< the length of the name without its suffix
    std::uint32_t index = 0;  ///< the entry of the suffix list being tried
    const char* source = nullptr;
    std::size_t asked = 0;    ///< the source's place in the batch
  };

  std::unique_ptr<timebatch> newbatch(std::size_t expected) {
    added = 0;
    batchplan plan;
    plan.threads = host::poolsize();
    plan.pernames = namesperthread;
    plan.expected = expected;
    return walked.disk().asktimes(plan, interrupted);
  }
  void ask(const char* name) {
    batch->add(name);
    ++added;
  }
  /// A rule whose dependencies are being visited.
  struct frame {
    const rule* r;
    std::size_t next;
  };

  /// Visits `name` as the engine's maketarget would, and everything it
  /// leads to through rules; `t` is its record when `known`. `ask`: its
  /// time is not known yet.
  void visit(const char* name, const target* t, bool known, bool ask) {
    visitone(name, t, known, ask);
    while (!stack.empty()) {
      frame& f = stack.back();
      if (f.next == f.r->deps.size()) {
        stack.pop_back();
        continue;
      }
      const target* d = f.r->deps[f.next++];
      visitone(d->name.c_str(), d, true, true);
    }
  }

  void visitone(const char* name, const target* t, bool known, bool ask) {
    const std::string_view n(name);
    if (!known) t = walked.records.targetindex.find(n);
    /// Made already or named by -W: the engine asks nothing about it.
    if (t != nullptr && t->time != NOTIME) return;
    /// A rule has a target record of its name: a name without one has none.
    const rule* r = t != nullptr ? t->r : nullptr;
    if (r != nullptr && !rules.insert(r)) return;
    if (ask) this->ask(name);
    if (r != nullptr) stack.push_back(frame{r, 0});
    if (!triessuffixes(r)) return;
    search s{name, r, static_cast<std::uint32_t>(splitsuffix(n).stem.size())};
    next(s);
  }

  /// Puts the source of the next suffix from s.index on that has a rule
  /// into the batch; the search then waits for its answer.
  void next(search& s) {
    const std::string_view name(s.name);
    const std::vector<rule*>& rules = rulesfor(name.substr(s.stem));
    const char* source = nullptr;
    for (;; ++s.index) {
      while (s.index < rules.size() && rules[s.index] == nullptr) ++s.index;
      if (s.index == rules.size()) return;
      const std::string& suffix = suffixname(walked, s.index);
      /// Without a rule of its own the source is the stem and the suffix.
      source = s.r == nullptr ? store.keep(name.substr(0, s.stem), suffix)
                              : store.keep(findsource(s.r, suffix, name.substr(0, s.stem)));
      /// A source that its directory does not hold is passed over in this
      /// round: only the others wait for an answer. (A missing source is
      /// made next when the target has a rule of its own.)
      if (s.r != nullptr || !walked.disk().knownabsent(source)) break;
    }
    s.source = source;
    s.asked = added;
    /// Most sources a search tries are not there: their directory answers.
    batch->probe(source);
    ++added;
    /// The answer matters for what comes next only when another suffix
    /// may follow or the source leads on to more names.
    std::size_t later = s.index + 1;
    while (later < rules.size() && rules[later] == nullptr) ++later;
    if (later < rules.size() || !leaf(source)) waiting.push_back(s);
  }

  /// True when visiting `name` would gather nothing more: it has no record
  /// (so no rule) and no suffix rule names a source for it.
  bool leaf(const char* name) {
    const std::string_view n(name);
    if (walked.records.targetindex.find(n) != nullptr) return false;
    for (const rule* r : rulesfor(splitsuffix(n).suffix))
      if (r != nullptr) return false;
    return true;
  }

  /// The run whose walk is gathered for.
  enginerun& walked;

  /// The suffix rules of a target suffix. The names come with a few
  /// suffixes, one after the other, and no rule changes while they are
  /// gathered: the last suffixes' answers are kept.
  const std::vector<rule*>& rulesfor(std::string_view suffix) {
    for (const known& k : suffixes)
      if (k.rules != nullptr && k.suffix == suffix) return *k.rules;
    known& k = suffixes[nextsuffix];
    nextsuffix = (nextsuffix + 1) % suffixes.size();
    k.suffix.assign(suffix);
    k.rules = &suffixrulesfor(walked, suffix);
    return *k.rules;
  }
  struct known {
    std::string suffix;
    const std::vector<rule*>* rules = nullptr;
  };
  std::array<known, 4> suffixes;
  std::size_t nextsuffix = 0;

  namestore store;
  ruleset rules;
  std::vector<frame> stack;
  std::unique_ptr<timebatch> batch;
  std::size_t added = 0;  ///< the names handed to the batch
  std::vector<search> waiting;
};

}  // namespace

void prefetchtimes(enginerun& run, const std::vector<std::string>& goals, std::size_t minimum) {
  /// Each target and each source a suffix rule names for it is one name:
  /// a run with fewer records cannot reach the minimum.
  const std::size_t targets = run.records.targetindex.size();
  const std::size_t most = 2 * targets + goals.size();
  if (most < minimum) return;
  /// The disk makes room for the names at once: a source for each target
  /// only when there are suffixes to try.
  const bool suffixes = run.suffixrule != nullptr && !run.suffixrule->deps.empty();
  gatherer(run).run(goals, suffixes ? most : most - targets);
}
