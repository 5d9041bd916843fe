// The walk of the update engine: from a name through its rule to its
// dependencies, depth first in the order written, comparing times, and
// through the suffix rules and .DEFAULT to the commands that bring a target
// up to date. It decides, for every way of running (a run, -n, -q, -t, the
// plan behind --graph, --targets, --compdb and the progress total), what is
// out of date and what time a target has once its commands were handed on;
// whatever it does to the world it does through its policy, a template
// parameter, so the walk costs a build nothing extra:
//
//   run                     the run walked (enginerun)
//   filetime(name)          the file's time as the disk has it now (NOTIME:
//                           no file)
//   now()                   the time the run started
//   predicts()              the sink runs nothing: the walk predicts the
//                           times of what it made
//   recorded(t)             the time recorded for a target (NOTIME: not examined)
//   record(t, time)         records a target's time
//   commands(f, cmds, how)  the sink of "these commands for this target"
//                           (run them, show them, answer, touch, note): 0,
//                           1 when -k abandoned the target, or PENDING when
//                           they run as a job whose end the frame waits for
//   deplocals(newer, all)   defines $? and $! (only when `setslocals`)
//   always()                -B: every target reached is out of date
//   outofdate(f, cmds, how, bytimes, d, kept)
//                           whether the target is out of date: `bytimes`
//                           is what its times say, which the state of the
//                           builds (.KEEPSTATE) may overrule; the file
//                           times asked of `d`, the walk's view of them;
//                           `kept`: what a run would hold of it by now
//   kept()                  the state of the builds (.KEEPSTATE), or null
//   debug(), showcompare()  the -d level and its lines
//   fatal(text)             ends the run (a cycle, a missing target)
//   prefetch(name)          a hint: the name is asked about soon
//   reached(f), examined(f), ruled(f), ownrule(f), edge(f, d),
//   foundsource(f), settled(f)
//                           what the walk meets, for a plan to note
//
// The engine's policy (engine.cpp) does what a run does; the plan's
// (plan.cpp) notes what a run would do.
//
// A target whose commands were handed on is made. Where they ran (a run,
// -t), its time is its file's as the disk then has it: a command that left
// the file as it was spares what depends on it. Where the sink runs
// nothing (-n, -q, the plan: `predicts`), the file counts as made just
// after the start of the run, later for each target made after it, as
// the files a run writes are; so those see what a run would see.
//
// The walk keeps its own stack of frames instead of recursing, so a chain
// of dependencies as deep as memory allows is made without running out of
// stack, and a target met again while it is still being made is reported
// as a dependency cycle instead of recursing for ever. In a parallel build
// a frame whose commands run as a job, or that waits for such a frame,
// leaves the stack ("waits") and is taken up again when the job has ended.
// What a serial run would do before what the walk goes on with, it still
// does first: a frame that waits reserves the names its suffix search may
// yet examine (and what they lead to), and a call that comes later in the
// serial order waits for it before it examines one of them.
#ifndef MK392_WALK_H
#define MK392_WALK_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "disk.h"
#include "records.h"
#include "keepstate.h"
#include "state.h"
#include "suffixes.h"

/// One above NOTIME: the start value of the newest dependency time, so a
/// rule without dependencies makes a missing target out of date.
constexpr filetime_t justaboveNOTIME = NOTIME + 1;

/// The result of a call whose target is still being made: its commands
/// run as a job of a parallel build, or it waits for something that does.
constexpr int PENDING = -1;

/// Whose commands the walk hands on.
enum class commandsof {
  own,       ///< the target's own rule
  suffix,    ///< a suffix rule, for the source it found
  fallback,  ///< .DEFAULT
};

/// What the state of the builds holds of a target, for its decision.
enum class keptas {
  is,         ///< what it held when the walk began
  anew,       ///< this walk made the target with a sink that runs nothing,
              ///< through its rule or a suffix rule: a run keeps it anew
  remade,     ///< the same, and something it is made from was made after it,
              ///< or it is asked about other commands or another source
  forgotten,  ///< made through .DEFAULT: a run forgets it
};

/// Where a frame goes on when it is stepped again.
enum class step : std::uint8_t {
  // maketarget
  start,          ///< examined already? a cycle? its rule
  depmade,        ///< a dependency's call has returned
  waitdeps,       ///< waits for dependencies that are still being made
  commandsran,    ///< the target's own commands have run
  impliedran,     ///< makeimplied for a rule without commands has returned
  norule,         ///< makeimplied for a name without a rule has returned
  // makeimplied
  search,         ///< try the next suffix
  sourcemade,     ///< the source's call has returned
  decide,         ///< the state's decision waited for a file being made
  suffixran,      ///< the suffix rule's commands have run
  defaultran,     ///< .DEFAULT's commands have run
};

/// A call of maketarget or makeimplied that is in progress: what both
/// kinds have, what their commands see, and a part for each kind. A chain
/// of dependencies keeps a frame for each level while it is made, so the
/// frame holds only what every call needs; the names of $? and $! and
/// the waiting of a parallel build are side parts (lists, wait) that only
/// the frames needing them get, from the walk, for as long as they need
/// them. Every field's default stands here once.
struct walkframe {
  enum kind : std::uint8_t { make, implied };
  kind type = make;
  step at = step::start;
  bool required = false;
  /// The target record, when the caller had it: a dependency's record for
  /// maketarget, the record maketarget looked up for makeimplied.
  bool hastarget = false;
  /// Commands of its were handed on (a list that is not empty).
  bool handed = false;
  /// maketarget's: the name is in the set of deep names being made, and
  /// is marked there in `deep`, not in its target record.
  bool marked = false;
  bool byname = false;
  int result = 0;
  std::uint32_t index = 0;  ///< next dependency, or next suffix
  std::string name;
  rule* r = nullptr;
  target* t = nullptr;
  filetime_t ttime = NOTIME;
  /// The call that made this one (null for a goal), and the order in
  /// which calls were made: among the calls one frame makes, the order of
  /// a serial run.
  walkframe* parent = nullptr;
  std::uint64_t seq = 0;

  /// maketarget's: the newest of the dependencies' times taken in, and
  /// how many are.
  filetime_t newest = justaboveNOTIME;
  std::uint32_t processed = 0;
  std::uint32_t node = 0;  ///< the policy's own number for the name

  /// makeimplied's: the suffix search (the suffix is what follows `stem`
  /// in `name`), the parts of `name` a suffix rule's commands see, and
  /// the source tried.
  struct searching {
    std::string_view stem;
    std::string src;
    /// The source's time as the search found it, which the state's
    /// decision takes instead of asking again.
    filetime_t srctime = NOTIME;
    rule* srule = nullptr;
    bool outofdate = false;
    void clear() {
      stem = {};
      src.clear();
      srctime = NOTIME;
      srule = nullptr;
      outofdate = false;
    }
  };
  searching* search = nullptr;

  /// maketarget's, for a policy that sets $? and $!: the names of the
  /// dependencies taken in, newer and older than the target.
  struct depnames {
    std::string newer, older;
    void clear() {
      newer.clear();
      older.clear();
    }
  };
  depnames* lists = nullptr;

  /// A parallel build: a frame that waits leaves the stack and is taken up
  /// again when what it waits for has ended.
  struct waiting {
    int pending = 0;    ///< calls and jobs whose results have not come
    int later = 0;      ///< the result that came while it waited
    bool listed = false;  ///< in the list of names being made
    std::vector<walkframe*> joined;   ///< calls for the same name made meanwhile
    std::vector<walkframe*> blocked;  ///< later calls that wait for its reservations
    std::vector<std::string> reserved;  ///< the names it reserved
    void clear() {
      pending = later = 0;
      listed = false;
      joined.clear();
      blocked.clear();
      reserved.clear();
    }
  };
  waiting* wait = nullptr;

  /// A frame for a new call, without side parts; the name keeps its room.
  /// Made anew in place: every field takes its default from the
  /// declaration, and only the name is moved, not each field.
  void reset(kind k, std::string_view n, bool req) {
    std::string room = std::move(name);
    room.assign(n);
    std::destroy_at(this);
    std::construct_at(this, std::move(room));
    type = k;
    required = req;
  }
  walkframe() = default;
  /// A frame with the defaults and this name.
  explicit walkframe(std::string&& n) : name(std::move(n)) {}

  /// The number of calls and jobs it waits for.
  int pending() const { return wait != nullptr ? wait->pending : 0; }

  /// The stem and the source of a suffix search (empty for maketarget).
  std::string_view stem() const { return search != nullptr ? search->stem : std::string_view(); }
  const std::string& src() const { return search != nullptr ? search->src : nosource(); }

 private:
  static const std::string& nosource() {
    static const std::string none;
    return none;
  }
};

template <class policy>
class walk {
 public:
  explicit walk(policy& p) : p(p), times(*this) {}
  /// A walk that ends early (a cycle, a missing target) leaves no record
  /// marked for the next walk.
  ~walk() {
    for (walkframe* f : stack)
      if (f->marked && f->t != nullptr && f->t->beingmade == this) f->t->beingmade = nullptr;
  }
  walk(const walk&) = delete;
  walk& operator=(const walk&) = delete;

  /// A call of maketarget: its result, made to the end in a serial run; in
  /// a parallel build PENDING while it waits for jobs (runready goes on
  /// with it).
  int call(std::string_view name, bool required) {
    return runstack(*newframe(walkframe::make, name, required, nullptr), 0);
  }

  /// Takes up the frames whose waits are over, until none is left.
  void runready() {
    while (!ready.empty()) {
      walkframe* f = ready.front();
      ready.pop_front();
      runstack(*f, f->wait->later);
    }
  }

  /// The commands that frame `f` waits for have ended with `result`.
  void commandsdone(walkframe& f, int result) { deliver(f, result); }

  /// Lets every call that waits for a reservation go on; true when one
  /// did. The last resort of a parallel build in which nothing is left to
  /// run while calls still wait.
  bool release() {
    std::vector<walkframe*> go;
    for (walkframe& w : frames) {
      if (w.wait == nullptr) continue;
      go.insert(go.end(), w.wait->blocked.begin(), w.wait->blocked.end());
      w.wait->blocked.clear();
    }
    reservations.clear();
    for (walkframe* f : go) deliver(*f, 0);
    return !go.empty();
  }

  /// The number of targets whose commands were handed on (lists that are
  /// not empty).
  std::size_t handed() const { return handedcount; }

  /// The file's time as the walk sees it: a target that a sink which runs
  /// nothing made has the time it counts as made at.
  filetime_t seen(const std::string& name) {
    if (!made.empty()) {
      auto it = made.find(name);
      if (it != made.end()) return it->second.at;
    }
    return p.filetime(name);
  }

 private:
  /// What a step of a frame leads to.
  enum class next {
    more,  ///< step the top frame again (it may be one just called)
    done,  ///< the frame is finished; its result is in `ret`
    wait,  ///< the frame waits; it leaves the stack
  };

  /// The file times as the walk sees them (seen), for the state's decision.
  struct seentimes : diskinterface {
    explicit seentimes(walk& w) : w(w) {}
    /// A file that a frame before the deciding one in a serial run is
    /// still making, or may yet make, is noted: the decision waits for it.
    filetime_t stat(const std::string& name) override {
      if (taint == nullptr && (!w.waiting.empty() || !w.reservations.empty())) {
        taint = w.makerelsewhere(name);
        if (taint == nullptr && !w.reservations.empty()) taint = w.reservedbefore(name);
      }
      return w.seen(name);
    }
    walkframe* taint = nullptr;
    bool exists(const std::string& name) override { return stat(name) != NOTIME; }
    int touch(const std::string& name) override { return w.p.run.disk().touch(name); }
    int createempty(const std::string& name) override { return w.p.run.disk().createempty(name); }
    int remove(const std::string& name) override { return w.p.run.disk().remove(name); }
    /// New when the disk's answers or the walk's made targets change, and
    /// at each call while frames wait (so that every file the state asks
    /// about comes through stat, which notes one being made); a number no
    /// other disk of the program gives.
    std::uint64_t generation() override {
      const std::uint64_t now = w.p.run.disk().generation();
      if (now != diskgeneration || w.madechanges != madecount || answers == 0 ||
          !w.waiting.empty() || !w.reservations.empty()) {
        diskgeneration = now;
        madecount = w.madechanges;
        answers = diskinterface::generation();
      }
      return answers;
    }

   private:
    walk& w;
    std::uint64_t diskgeneration = 0;
    std::size_t madecount = 0;
    std::uint64_t answers = 0;
  };

  policy& p;
  seentimes times;
  /// A target made while the sink runs nothing: the time it counts as
  /// made at, and what a run's state would hold of it.
  struct madetime {
    filetime_t at;
    keptas kept;
    commandsof how;
    std::string source;  ///< the suffix rule's source it was made from
  };
  std::unordered_map<std::string, madetime> made;
  std::size_t madechanges = 0;  ///< changes of `made`
  std::size_t handedcount = 0;
  /// Side parts of frames, kept for the next frames that need one.
  template <class part>
  class parts {
   public:
    part* take() {
      if (spare.empty()) {
        all.push_back(std::make_unique<part>());
        return all.back().get();
      }
      part* p = spare.back();
      spare.pop_back();
      return p;
    }
    /// `p` goes back empty; its strings and lists keep their room.
    void give(part* p) {
      p->clear();
      spare.push_back(p);
    }

   private:
    std::vector<std::unique_ptr<part>> all;
    std::vector<part*> spare;
  };

  /// The frames being stepped. Frames live in `frames`, in the order they
  /// were made; those in `spare` are free and keep their room for the
  /// next calls.
  std::vector<walkframe*> stack;
  std::deque<walkframe> frames;
  std::vector<walkframe*> spare;
  parts<walkframe::waiting> waits;
  parts<walkframe::depnames> lists;
  parts<walkframe::searching> searches;
  std::uint64_t calls = 0;
  /// Make frames below this depth are checked for a cycle one by one;
  /// deeper ones are marked in their target records, or when they have
  /// none found through `deep`, so that a chain of any depth costs the
  /// same at each level.
  static constexpr std::size_t scanned = 64;
  std::unordered_set<std::string_view> deep;
  /// The make frames that left the stack before they were finished, by
  /// name: a call for one of these names waits for it.
  std::unordered_map<std::string_view, walkframe*> waiting;
  /// The names that frames off the stack may still examine, and those
  /// frames.
  std::unordered_map<std::string, std::vector<walkframe*>> reservations;
  std::deque<walkframe*> ready;

  walkframe* newframe(walkframe::kind type, std::string_view name, bool required,
                      walkframe* parent) {
    walkframe* f;
    if (spare.empty()) {
      f = &frames.emplace_back();
    } else {
      f = spare.back();
      spare.pop_back();
    }
    f->reset(type, name, required);
    f->parent = parent;
    f->seq = ++calls;
    return f;
  }

  /// Steps frames from `bottom` on until the stack is empty again; the
  /// result of `bottom`, or PENDING when it waits.
  int runstack(walkframe& bottom, int ret) {
    stack.push_back(&bottom);
    while (!stack.empty()) {
      walkframe& top = *stack.back();
      switch (top.type == walkframe::make ? stepmake(top, ret) : stepimplied(top, ret)) {
        case next::more:
          break;
        case next::done:
          finish(top, ret);
          break;
        case next::wait:
          leave(top);
          ret = PENDING;
          break;
      }
    }
    return ret;
  }

  /// Takes the top frame off the stack.
  void pop() {
    walkframe& f = *stack.back();
    stack.pop_back();
    if (f.marked) {
      if (f.t != nullptr && !f.byname) {
        f.t->beingmade = nullptr;
      } else {
        deep.erase(f.name);
      }
      f.marked = false;
      f.byname = false;
    }
  }

  /// The top frame waits: its caller (below it) gets PENDING and waits for
  /// its result in turn.
  void leave(walkframe& f) {
    pop();
    /// A make frame that waits for its own work is listed by name; one that
    /// waits at its first step waits for another frame of its name.
    walkframe::waiting& w = waitof(f);
    if (f.type == walkframe::make && !w.listed && f.at != step::start)
      w.listed = waiting.emplace(f.name, &f).second;
    if (!stack.empty()) ++waitof(*f.parent).pending;
    reserve(f);
  }

  /// The top frame is finished with `ret`: the calls that waited for its
  /// name or its reservations go again, and a frame that had left the
  /// stack hands its result to the frame that waits for it.
  void finish(walkframe& f, int ret) {
    pop();
    if (f.type == walkframe::make) p.settled(f);
    if (f.wait != nullptr && f.wait->listed) {
      waiting.erase(f.name);
      f.wait->listed = false;
    }
    /// The caller goes on first, as it does in a serial run; the calls
    /// that waited come after it.
    if (stack.empty() && f.parent != nullptr) deliver(*f.parent, ret);
    if (f.wait != nullptr) {
      for (walkframe* w : f.wait->joined) deliver(*w, 0);
      unreserve(f);
      waits.give(f.wait);
      f.wait = nullptr;
    }
    if (f.lists != nullptr) {
      lists.give(f.lists);
      f.lists = nullptr;
    }
    if (f.search != nullptr) {
      searches.give(f.search);
      f.search = nullptr;
    }
    spare.push_back(&f);
  }

  /// A result for a frame that waits; it is taken up again when nothing
  /// else is left to wait for.
  void deliver(walkframe& f, int ret) {
    walkframe::waiting& w = waitof(f);
    if (f.type == walkframe::make && f.at == step::waitdeps) {
      f.result |= ret;
    } else {
      w.later = ret;
    }
    if (--w.pending == 0) ready.push_back(&f);
  }

  /// The frame's waiting part, which it gets when it first waits or is
  /// waited for.
  walkframe::waiting& waitof(walkframe& f) {
    if (f.wait == nullptr) f.wait = waits.take();
    return *f.wait;
  }
  /// The frame's lists of dependencies taken in.
  walkframe::depnames& listsof(walkframe& f) {
    if (f.lists == nullptr) f.lists = lists.take();
    return *f.lists;
  }

  // ---- The order of a serial run in a parallel build ------------------------

  /// The sources a suffix search for `name` (rule `r`) tries from suffix
  /// `from` on, into `out`.
  void candidates(const std::string& name, const rule* r, std::size_t from,
                         std::vector<std::string>& out) {
    const nameparts parts = splitsuffix(name);
    const std::vector<rule*>& rules = suffixrulesfor(p.run, parts.suffix);
    for (std::size_t i = from; i < rules.size(); ++i)
      if (rules[i] != nullptr) out.push_back(findsource(r, suffixname(p.run, i), parts.stem));
  }

  /// A frame leaves the stack: the names its suffix search may still
  /// examine, and all that examining them may reach, are reserved for it
  /// until it is finished. A name examined already is not reserved (a
  /// call answers at once), nor one being made (a call waits for it).
  void reserve(walkframe& f) {
    if (!waitof(f).reserved.empty()) return;
    std::vector<std::string> todo;
    if (f.type == walkframe::make) {
      if (f.at == step::waitdeps && f.r != nullptr && f.r->cmds.empty())
        candidates(f.name, f.r, 0, todo);
      /// A call of a name without a record that waits to start: it walks
      /// the name anew afterwards, through the whole suffix search.
      else if (f.at == step::start && findtarget(p.run, f.name) == nullptr)
        candidates(f.name, nullptr, 0, todo);
    } else if (f.at == step::sourcemade || f.at == step::decide) {
      candidates(f.name, f.r, f.index + 1, todo);
    } else if (f.at == step::search) {
      candidates(f.name, f.r, f.index, todo);
    }
    if (todo.empty()) return;
    std::unordered_set<std::string> met;
    while (!todo.empty()) {
      std::string name = std::move(todo.back());
      todo.pop_back();
      if (!met.insert(name).second) continue;
      const target* t = findtarget(p.run, name);
      if (t != nullptr && p.recorded(t) != NOTIME) continue;
      if (waiting.count(name) != 0) {
        /// A call waits for it, and then walks a name without a record anew.
        if (t == nullptr) candidates(name, nullptr, 0, todo);
        continue;
      }
      const rule* r = findrule(p.run, name);
      if (r != nullptr)
        for (const target* d : r->deps) todo.push_back(d->name);
      if (triessuffixes(r)) candidates(name, r, 0, todo);
      reservations[name].push_back(&f);
      f.wait->reserved.push_back(std::move(name));
    }
  }

  /// A frame is finished: its reservations go, and the calls that waited
  /// for them go on.
  void unreserve(walkframe& f) {
    for (const std::string& name : f.wait->reserved) {
      auto it = reservations.find(name);
      if (it == reservations.end()) continue;
      std::vector<walkframe*>& by = it->second;
      by.erase(std::remove(by.begin(), by.end(), &f), by.end());
      if (by.empty()) reservations.erase(it);
    }
    for (walkframe* w : f.wait->blocked) deliver(*w, 0);
    f.wait->blocked.clear();
  }

  /// True when frame `w` comes before the top frame in the order of a
  /// serial run, and is not a call the top frame is made for.
  bool before(const walkframe* w) const {
    /// The top frame and the calls it is made for, innermost first.
    std::vector<const walkframe*> chain;
    for (const walkframe* a = stack.back(); a != nullptr; a = a->parent) chain.push_back(a);
    const walkframe* below = nullptr;
    for (const walkframe* a = w; a != nullptr; below = a, a = a->parent) {
      auto at = std::find(chain.begin(), chain.end(), a);
      if (at == chain.end()) continue;
      /// `a` is the last call both are made for: the one of its calls
      /// that was made first comes first.
      if (below == nullptr || at == chain.begin()) return false;
      return below->seq < (*(at - 1))->seq;
    }
    return below->seq < chain.back()->seq;
  }

  /// A frame off the stack that reserved `name` and comes before the top
  /// frame in a serial run; null when none did.
  walkframe* reservedbefore(const std::string& name) const {
    auto it = reservations.find(name);
    if (it == reservations.end()) return nullptr;
    for (walkframe* w : it->second)
      if (before(w)) return w;
    return nullptr;
  }

  /// The top frame waits for the reservations of `w`.
  next blockon(walkframe& w, walkframe& f) {
    waitof(w).blocked.push_back(&f);
    ++waitof(f).pending;
    return next::wait;
  }

  // ---- Calls ------------------------------------------------------------------

  /// Calls maketarget: the current frame goes on at `resume` with its
  /// result. `t`: the target record of the name, when the caller has it
  /// (a dependency of a rule is a record of the same store, so it is the
  /// one findtarget would give).
  void callmake(step resume, std::string_view name, bool required, target* t = nullptr) {
    walkframe& caller = *stack.back();
    caller.at = resume;
    walkframe* f = newframe(walkframe::make, name, required, &caller);
    f->hastarget = t != nullptr;
    f->t = t;
    stack.push_back(f);
  }
  /// Calls makeimplied from maketarget, which has looked the record up.
  void callimplied(step resume, rule* r, bool required, bool outofdate) {
    walkframe& caller = *stack.back();
    caller.at = resume;
    walkframe* f = newframe(walkframe::implied, caller.name, required, &caller);
    f->r = r;
    f->search = searches.take();
    f->search->outofdate = outofdate;
    f->hastarget = true;
    f->t = caller.t;
    f->node = caller.node;
    stack.push_back(f);
  }

  /// Hands commands on for the frame's target; a list that is not empty
  /// makes it.
  int handon(walkframe& f, const std::vector<command*>& cmds, commandsof how) {
    if (!cmds.empty()) {
      f.handed = true;
      ++handedcount;
      if (p.predicts()) {
        filetime_t at = p.now();
        const auto k = static_cast<filetime_t>(handedcount);
        constexpr filetime_t last = std::numeric_limits<filetime_t>::max();
        at = at <= last - k ? at + k : last;
        made.insert_or_assign(
            f.name, madetime{at, how == commandsof::fallback ? keptas::forgotten : keptas::anew, how,
                             how == commandsof::suffix ? f.src() : std::string()});
        ++madechanges;
      }
    }
    const int rc = p.commands(f, cmds, how);
    /// A job's end is a result the frame waits for.
    if (rc == PENDING) ++waitof(f).pending;
    return rc;
  }

  /// Whether the target is out of date, its times saying `bytimes`; the
  /// state of the builds may decide otherwise. One that this walk made
  /// while its sink runs nothing is asked as a run's state would have it.
  bool outofdate(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                 bool bytimes) {
    keptas kept = keptas::is;
    if (!made.empty())
      if (auto it = made.find(f.name); it != made.end()) {
        kept = it->second.kept;
        /// A name without a record is walked anew each time it is reached,
        /// and may be asked about through another suffix rule than the one
        /// that made it: a run's state then holds other lines and sources.
        if (kept == keptas::anew &&
            (madeafter(f, how, it->second.at) || it->second.how != how ||
             (how == commandsof::suffix && it->second.source != f.src())))
          kept = keptas::remade;
      }
    times.taint = nullptr;
    return p.outofdate(f, cmds, how, bytimes, times, kept);
  }
  /// True when a dependency of the frame's target (or its suffix rule's
  /// source) counts as made after `at`.
  bool madeafter(const walkframe& f, commandsof how, filetime_t at) const {
    auto later = [&](const std::string& name) {
      auto it = made.find(name);
      return it != made.end() && it->second.at > at;
    };
    if (f.r != nullptr)
      for (const target* d : f.r->deps)
        if (later(d->name)) return true;
    if (how == commandsof::suffix && later(f.src())) return true;
    /// Its commands are taken to report what they reported when they last
    /// ran: a run's state compares those files too.
    if (const keepstate* k = p.kept())
      if (const keptrecord* r = k->find(f.name); r != nullptr && r->live)
        for (const keptfile* v : k->versions(*r))
          if ((v->kind == keptkind::read || v->kind == keptkind::absent) && later(v->name->text))
            return true;
    return false;
  }
  /// The frame that the last decision asked about a file of, which a
  /// serial run would have made first; null when none.
  walkframe* undecided() {
    walkframe* w = times.taint;
    times.taint = nullptr;
    return w;
  }

  /// The time of the frame's target once it was dealt with: its file's as
  /// the walk sees it, now when there is none.
  filetime_t timeafter(const walkframe& f) {
    const filetime_t t = seen(f.name);
    return t != NOTIME ? t : p.now();
  }

  /// True when a make frame below the top one makes the top one's name.
  /// The top frame's name joins the deep set when it is deep itself.
  bool making() {
    walkframe& top = *stack.back();
    const std::size_t below = stack.size() - 1;
    for (std::size_t i = 0; i < below && i < scanned; ++i) {
      const walkframe& f = *stack[i];
      if (f.type == walkframe::make && f.name == top.name) return true;
    }
    if (below < scanned) return false;
    if (top.t != nullptr) {
      if (top.t->beingmade == this) return true;
      /// Another walk (the plan of the work ahead, asked meanwhile) keeps
      /// its own marks: this frame is found by the names below it.
      if (top.t->beingmade != nullptr) {
        if (deep.count(top.name) != 0) return true;
        deep.insert(top.name);
        top.marked = true;
        top.byname = true;
        return false;
      }
      top.t->beingmade = this;
    } else {
      if (deep.count(top.name) != 0) return true;
      deep.insert(top.name);
    }
    top.marked = true;
    return false;
  }

  /// The frames that wait, up the chain, for `base` (the bottom of the
  /// stack): the calls it was made for, outermost first.
  static std::vector<const walkframe*> callers(const walkframe* base) {
    std::vector<const walkframe*> chain;
    for (const walkframe* a = base->parent; a != nullptr; a = a->parent) chain.push_back(a);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  /// The chain through which `other` waits for the stack, when it does:
  /// `other` first, then each frame that the one before it waits for (a
  /// call it made, or a call of the same name it joined), ending with a
  /// frame of the stack. Empty when `other` waits for none of them, so
  /// that the top frame may wait for it.
  std::vector<const walkframe*> waitsforstack(const walkframe& other) const {
    /// Upwards from the stack along "waits for this one": a frame's
    /// caller, and the calls of its name that joined it.
    std::unordered_map<const walkframe*, const walkframe*> from;
    std::vector<const walkframe*> todo;
    for (const walkframe* f : stack)
      if (from.emplace(f, nullptr).second) todo.push_back(f);
    while (!todo.empty()) {
      const walkframe* f = todo.back();
      todo.pop_back();
      if (f == &other) {
        std::vector<const walkframe*> chain;
        for (const walkframe* a = f; a != nullptr; a = from.at(a)) chain.push_back(a);
        return chain;
      }
      auto visit = [&](const walkframe* w) {
        if (w != nullptr && from.emplace(w, f).second) todo.push_back(w);
      };
      visit(f->parent);
      if (f->wait != nullptr)
        for (const walkframe* w : f->wait->joined) visit(w);
    }
    return {};
  }

  /// Ends the run naming the cycle that leads back to the top frame's name:
  /// through `through` (frames off the stack, the outermost first, the
  /// last of them waiting for a frame of the stack; by default the callers
  /// of the stack's bottom) and the stack from that frame on.
  [[noreturn]] void cycle(std::vector<const walkframe*> through = {}) {
    const std::string name = stack.back()->name;
    if (through.empty()) through = callers(stack.front());
    std::vector<const walkframe*> chain = std::move(through);
    auto from = stack.begin();
    if (!chain.empty()) {
      auto on = std::find(stack.begin(), stack.end(), chain.back());
      if (on != stack.end()) {
        chain.pop_back();
        from = on;
      }
    }
    chain.insert(chain.end(), from, stack.end() - 1);
    std::string text = "Circular dependency:";
    bool on = false;
    const walkframe* last = nullptr;
    for (const walkframe* f : chain) {
      if (f->type != walkframe::make) continue;
      /// A call that joined another of its name adds no step.
      if (last != nullptr && last->name == f->name) continue;
      last = f;
      if (f->name == name) on = true;
      if (on) text += " " + f->name + " ->";
    }
    text += " " + name;
    p.fatal(text);
  }

  /// The frame that makes `name` while it waits off the stack, apart from
  /// the calls the stack is made for (in a serial run it would have been
  /// made by now); null when there is none.
  walkframe* makerelsewhere(const std::string& name) const {
    if (waiting.empty()) return nullptr;
    auto it = waiting.find(name);
    if (it == waiting.end()) return nullptr;
    if (!waitsforstack(*it->second).empty() ||
        std::find(stack.begin(), stack.end(), it->second) != stack.end())
      return nullptr;
    return it->second;
  }

  /// What follows commands handed on with the result `ret`: the frame
  /// waits while they still run, and ends with the result 0 when -k
  /// abandoned the target (which then counts as not made); none when they
  /// ran and the frame goes on.
  std::optional<next> afterrun(const walkframe& f, int& ret) {
    if (ret == PENDING) return next::wait;
    if (ret == 0) return std::nullopt;
    if (made.erase(f.name) != 0) ++madechanges;
    ret = 0;
    return next::done;
  }

  // ---- maketarget ---------------------------------------------------------

  next stepmake(walkframe& f, int& ret) {
    switch (f.at) {
      case step::start:
        return begin(f, ret);
      case step::depmade:
        /// A dependency that is still being made is taken in when it is
        /// made, and so is every later one, so that they come in order.
        if (ret != PENDING) {
          f.result |= ret;
          if (f.processed == f.index) takein(f, f.processed++);
        }
        ++f.index;
        return nextdependency(f, ret);
      case step::waitdeps:
        return alldependencies(f, ret);
      case step::commandsran:
        return ranown(f, ret);
      case step::impliedran:
        if (ret == PENDING) return next::wait;
        ret = ret != 0 ? 1 : f.result;
        return next::done;
      case step::norule:
        /// makeimplied's result is this call's result.
        return ret == PENDING ? next::wait : next::done;
      default:
        return next::done;
    }
  }

  /// The start of maketarget: examined already, a cycle, a name being
  /// made or reserved elsewhere; then the rule.
  next begin(walkframe& f, int& ret) {
    p.reached(f);
    target* t = f.t = f.hastarget ? f.t : findtarget(p.run, f.name);
    f.hastarget = true;
    if (t != nullptr && p.recorded(t) != NOTIME) {
      p.examined(f);
      ret = 1;
      return next::done;
    }
    if (making()) cycle();
    if (!waiting.empty()) {
      auto it = waiting.find(f.name);
      if (it != waiting.end()) {
        /// The name is being made elsewhere: this call waits for it and
        /// then starts again, as a second call would, unless that is
        /// what this call is made for.
        walkframe& other = *it->second;
        std::vector<const walkframe*> through = waitsforstack(other);
        if (!through.empty()) cycle(std::move(through));
        waitof(other).joined.push_back(&f);
        ++waitof(f).pending;
        return next::wait;
      }
    }
    /// A serial run would have examined the name first from a frame that
    /// waits: this call waits for it, and then starts again.
    if (!reservations.empty())
      if (walkframe* w = reservedbefore(f.name)) return blockon(*w, f);
    /// A rule has a target record of its name.
    f.r = t != nullptr ? t->r : nullptr;
    if (f.r == nullptr) {
      callimplied(step::norule, nullptr, f.required, false);
      return next::more;
    }
    p.ruled(f);
    f.ttime = seen(f.name);
    return nextdependency(f, ret);
  }

  /// Calls maketarget for the next dependency, or goes on when all are
  /// called.
  next nextdependency(walkframe& f, int& ret) {
    if (f.index < f.r->deps.size()) {
      target* d = f.r->deps[f.index];
      /// The next dependency's file is asked about soon: while this one
      /// is made, its place in the disk's cache is loaded.
      if (f.index + 1 < f.r->deps.size()) p.prefetch(f.r->deps[f.index + 1]->name);
      callmake(step::depmade, d->name, f.required, d);
      return next::more;
    }
    f.at = step::waitdeps;
    if (f.pending() > 0) return next::wait;
    return alldependencies(f, ret);
  }

  /// Takes in the time of dependency `i`, as the serial walk does right
  /// after making it.
  void takein(walkframe& f, std::size_t i) {
    const target* d = f.r->deps[i];
    p.edge(f, d);
    const filetime_t dtime = p.recorded(d);
    if (dtime > f.newest) f.newest = dtime;
    const bool isnewer = dtime > f.ttime;
    if constexpr (policy::setslocals) {
      walkframe::depnames& l = listsof(f);
      std::string& list = isnewer ? l.newer : l.older;
      list += d->name;
      list += ' ';
    }
    const int debug = p.debug();
    if (debug >= 2 || (debug == 1 && isnewer)) p.showcompare(f.name, f.ttime, d->name, dtime);
  }

  /// Every dependency is made: the target's own commands, or the suffix
  /// rules for a rule without commands.
  next alldependencies(walkframe& f, int& ret) {
    while (f.processed < f.r->deps.size()) takein(f, f.processed++);
    if constexpr (policy::setslocals) {
      const walkframe::depnames& l = listsof(f);
      std::string all;
      all.reserve(l.newer.size() + l.older.size());
      all.append(l.newer).append(l.older);
      p.deplocals(l.newer, all);
    }
    if (f.r->cmds.empty()) {
      callimplied(step::impliedran, f.r, false, f.newest > f.ttime);
      return next::more;
    }
    p.ownrule(f);
    if (!p.always()) {
      const bool due = outofdate(f, f.r->cmds, commandsof::own, f.newest > f.ttime);
      /// A file the state asked about is still being made: the decision
      /// waits for it and is taken again.
      if (walkframe* w = undecided()) return blockon(*w, f);
      if (!due) {
        p.record(f.r->targ, f.ttime);
        ret = f.result;
        return next::done;
      }
    }
    ret = handon(f, f.r->cmds, commandsof::own);
    f.at = step::commandsran;
    return ranown(f, ret);
  }

  /// The commands of an out-of-date target have run, been abandoned, or
  /// still run.
  next ranown(walkframe& f, int& ret) {
    if (std::optional<next> n = afterrun(f, ret)) return *n;
    p.record(f.r->targ, timeafter(f));
    ret = 1;
    return next::done;
  }

  // ---- makeimplied --------------------------------------------------------

  next stepimplied(walkframe& f, int& ret) {
    switch (f.at) {
      case step::start: {
        const nameparts parts = splitsuffix(f.name);
        f.search->stem = parts.stem;
        f.ttime = seen(f.name);
        f.result = 0;
        return search(f, ret);
      }
      case step::sourcemade:
        if (ret == PENDING) return next::wait;
        f.result = ret;
        return trysource(f, ret);
      case step::decide:
        return trysource(f, ret);
      case step::suffixran:
        return ransuffix(f, ret);
      case step::defaultran:
        return randefault(f, ret);
      default:
        return search(f, ret);
    }
  }

  /// The suffixes from f.index on, until one's source yields a result.
  next search(walkframe& f, int& ret) {
    f.at = step::search;
    while (f.result == 0) {
      /// Looked up afresh each time round: a command may have run.
      const std::vector<rule*>& rules =
          suffixrulesfor(p.run, std::string_view(f.name).substr(f.stem().size()));
      if (f.index >= rules.size()) break;
      f.search->srule = rules[f.index];
      if (f.search->srule == nullptr) {
        ++f.index;
        continue;
      }
      findsourceinto(f.search->src, f.r, suffixname(p.run, f.index), f.stem());
      /// A source that a frame before this one in a serial run may still
      /// make or examine is waited for, before its file is looked at.
      if (!reservations.empty())
        if (walkframe* w = reservedbefore(f.src())) return blockon(*w, f);
      /// A source that a parallel build is still making is waited for: a
      /// serial run would have made it by now, and then looks at its file.
      if (walkframe* w = makerelsewhere(f.src())) {
        waitof(*w).joined.push_back(&f);
        ++waitof(f).pending;
        return next::wait;
      }
      if (seen(f.src()) != NOTIME || f.search->outofdate) {
        callmake(step::sourcemade, f.src(), false);
        return next::more;
      }
      next n = trysource(f, ret);
      if (n != next::more) return n;
    }
    return nosource(f, ret);
  }

  /// The source in f.src(): its suffix rule's commands are handed on when it
  /// is newer. `more`: the search goes on.
  next trysource(walkframe& f, int& ret) {
    const filetime_t stime = seen(f.src());
    f.search->srctime = stime;
    /// -B remakes a target through the suffix rule whose source exists.
    const bool bytimes = stime > f.ttime || (f.search->outofdate && f.result != 0);
    const bool forced = p.always() && stime != NOTIME;
    /// A decision taken again after a wait has had its -d line.
    const bool again = f.at == step::decide;
    if (!again &&
        (p.debug() >= 2 ? stime != NOTIME || bytimes || forced : p.debug() == 1 && (bytimes || forced)))
      p.showcompare(f.name, f.ttime, f.src(), stime);
    /// A source that exists ends the search; whether the suffix rule is due
    /// the state may decide.
    bool due = forced || bytimes;
    if (!forced && stime != NOTIME) {
      due = outofdate(f, f.search->srule->cmds, commandsof::suffix, bytimes);
      if (walkframe* w = undecided()) {
        f.at = step::decide;
        return blockon(*w, f);
      }
    }
    if (due) {
      ret = handon(f, f.search->srule->cmds, commandsof::suffix);
      f.at = step::suffixran;
      return ransuffix(f, ret);
    }
    /// The search ends here when the source's result is not 0, whether or
    /// not commands ran.
    if (f.result != 0) p.foundsource(f);
    ++f.index;
    f.at = step::search;
    return next::more;
  }

  /// The suffix rule's commands have run, been abandoned, or still run.
  next ransuffix(walkframe& f, int& ret) {
    if (std::optional<next> n = afterrun(f, ret)) return *n;
    f.result = 1;
    p.foundsource(f);
    ++f.index;
    f.at = step::search;
    return next::more;
  }

  /// No suffix gave a result: .DEFAULT, or a missing target that nothing
  /// makes.
  next nosource(walkframe& f, int& ret) {
    if (f.result == 0) {
      if (rule* fallback = defaultrule(p.run)) {
        ret = handon(f, fallback->cmds, commandsof::fallback);
        f.at = step::defaultran;
        return randefault(f, ret);
      }
      if (f.ttime == NOTIME && f.required) p.fatal("Don't know how to make " + f.name);
    }
    return recordimplied(f, ret);
  }

  /// .DEFAULT's commands have run, been abandoned, or still run.
  next randefault(walkframe& f, int& ret) {
    if (std::optional<next> n = afterrun(f, ret)) return *n;
    f.result = 1;
    return recordimplied(f, ret);
  }

  /// The time and the result of makeimplied.
  next recordimplied(walkframe& f, int& ret) {
    if (target* t = f.hastarget ? f.t : findtarget(p.run, f.name)) p.record(t, timeafter(f));
    ret = f.result != 0 ? f.result : (f.ttime != NOTIME ? 1 : 0);
    return next::done;
  }
};

#endif
