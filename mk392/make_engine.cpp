// The update engine: makes a target's dependencies depth first, compares
// times, falls back on suffix rules and .DEFAULT, and hands out-of-date
// targets' commands to the command runner.
//
// The walk keeps its own stack of frames instead of recursing, so a chain
// of dependencies as deep as memory allows is made without running out of
// stack, and a target met again while it is still being made is reported
// as a dependency cycle instead of recursing for ever.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "action.h"
#include "disk.h"
#include "grammar.h"
#include "host.h"
#include "jobs.h"
#include "make.h"
#include "progress.h"
#include "token.h"

namespace {

/// The directory separators of file names read from makefiles.
constexpr const char* separators = ":/\\";

/// One above NOTIME: the start value of the newest dependency time, so a
/// rule without dependencies makes a missing target out of date.
constexpr filetime_t justaboveNOTIME = static_cast<filetime_t>(0x80000001u);

commandrunner runner = runcommands;

/// Runs commands for a target; the disk's answers may be stale afterwards.
int run(const std::vector<command*>& cmds, const std::string& name) {
  int rc = runner(cmds, &name);
  disk().invalidate();
  return rc;
}

/// The part of a name after its last directory separator.
std::string_view filepart(std::string_view name) {
  std::string_view::size_type last = name.find_last_of(separators);
  return last == std::string_view::npos ? name : name.substr(last + 1);
}

/// findsource, into `src` (whose room is kept from call to call).
void findsourceinto(std::string& src, const rule* r, std::string_view suffix,
                    std::string_view stem) {
  if (r != nullptr && !r->deps.empty()) {
    const std::string_view want = filepart(stem);
    for (const target* d : r->deps) {
      std::string_view file = filepart(d->name);
      if (file.size() == want.size() + suffix.size() && file.starts_with(want) &&
          file.ends_with(suffix)) {
        src = d->name;
        return;
      }
    }
  }
  src.assign(stem).append(suffix);
}

/// The suffix rules that apply to a target suffix (one per name of the
/// suffix list, nullptr where no rule has the name) and .DEFAULT, worked
/// out once per target suffix. The answers hold as long as no rule is
/// added or freed (the rule index keeps its stamp) and the suffix list is
/// the same; a nested run has its own rule index, so it never sees the
/// answers of the outer one.
class suffixrules {
 public:
  /// The rules for the candidates s + suffix, in suffix list order.
  const std::vector<rule*>& forsuffix(std::string_view suffix) {
    check();
    for (entry& e : entries)
      if (e.suffix == suffix) return e.rules;
    /// Many different suffixes (names with odd dots): start over rather
    /// than search a long list each time.
    if (entries.size() >= 64) entries.clear();
    entry& e = entries.emplace_back();
    e.suffix = suffix;
    std::string name;
    for (const target* s : suffixes) {
      name.assign(s->name).append(suffix);
      e.rules.push_back(findrule(name));
    }
    return e.rules;
  }
  rule* defaultrule() {
    check();
    if (!hasdefault) {
      deflt = findrule(".DEFAULT");
      hasdefault = true;
    }
    return deflt;
  }

 private:
  struct entry {
    std::string suffix;
    std::vector<rule*> rules;
  };
  void check() {
    const std::vector<target*>* now = mk.suffixrule != nullptr ? &mk.suffixrule->deps : nullptr;
    if (stamp == mk.records.ruleindex.stamp() && list == mk.suffixrule &&
        (now == nullptr ? suffixes.empty() : *now == suffixes))
      return;
    stamp = mk.records.ruleindex.stamp();
    list = mk.suffixrule;
    if (now != nullptr) {
      suffixes = *now;
    } else {
      suffixes.clear();
    }
    entries.clear();
    hasdefault = false;
  }

  std::uint64_t stamp = 0;
  const rule* list = nullptr;
  std::vector<target*> suffixes;
  /// A deque: an answer stays put while others are added.
  std::deque<entry> entries;
  bool hasdefault = false;
  rule* deflt = nullptr;
};

suffixrules suffixanswers;

/// The result of a call whose target is still being made: its commands
/// run as a job of a parallel build, or it waits for something that does.
constexpr int PENDING = -1;

/// A call of maketarget or makeimplied that is in progress.
struct frame {
  enum kind { make, implied } type = make;
  int step = 0;
  bool marked = false;  ///< the name is in the set of deep names being made
  std::string name;
  int required = 0;
  rule* r = nullptr;
  /// The target record, when the caller had it: a dependency's record for
  /// maketarget, the record maketarget looked up for makeimplied.
  bool hastarget = false;
  target* t = nullptr;
  filetime_t ttime = NOTIME;
  int result = 0;
  std::size_t index = 0;  ///< next dependency, or next suffix
  // maketarget
  filetime_t newest = justaboveNOTIME;
  std::string newer, older;
  // makeimplied
  int outofdate = 0;
  std::string_view suffix, stem;  ///< parts of `name`
  std::string src;
  rule* srule = nullptr;

  // A parallel build: a frame that waits leaves the stack and is taken up
  // again when what it waits for has ended.
  frame* parent = nullptr;    ///< the waiting frame that gets this one's result
  int pending = 0;            ///< calls and jobs whose results have not come
  std::size_t processed = 0;  ///< dependencies whose times are taken in
  int later = 0;              ///< the result that came while it waited
  bool listed = false;        ///< in the list of names being made
  int goal = -1;              ///< the goal it makes, for a goal's own frame
  std::vector<frame*> waiters;  ///< calls for the same name made meanwhile
};

/// What a step of a frame leads to.
enum class next {
  more,  ///< step the top frame again (it may be one just called)
  done,  ///< the frame is finished; its result is in `ret`
  wait,  ///< the frame waits; it leaves the stack
};

/// The engine's walk. A serial run makes one walk per goal, which returns
/// when the goal is made. A parallel build makes one for all its goals:
/// where a target's commands run as a job, or a call waits for such a
/// target, its frame leaves the stack and the walk goes on with whatever
/// else it can; the frame is taken up again when the job has ended.
class walk {
 public:
  explicit walk(jobtable* jobs = nullptr) : jobs(jobs) {}

  /// One call, made to the end (a serial run).
  int call(bool implied, std::string_view name, rule* r, int required, int outofdate) {
    frame& f = *newframe(implied ? frame::implied : frame::make, name, required);
    f.r = r;
    f.outofdate = outofdate;
    return runstack(f, 0);
  }

  /// Starts making a goal of a parallel build: its result is in
  /// results[goal] once it is made.
  void startgoal(const std::string& name, int goal) {
    frame& f = *newframe(frame::make, name, 1);
    f.goal = goal;
    runstack(f, 0);
  }

  /// Takes up the frames whose waits are over, until none is left.
  void runready() {
    while (!ready.empty()) {
      frame* f = ready.front();
      ready.pop_front();
      runstack(*f, f->later);
    }
  }

  /// A job has ended: its frame gets the result.
  void jobdone(job& j) { deliver(*static_cast<frame*>(j.owner), j.result); }

  std::vector<int> results;

 private:
  jobtable* jobs;
  /// The frames being stepped. Frames live in `frames`; those in `spare`
  /// are free and keep their room for the next calls.
  std::vector<frame*> stack;
  std::vector<std::unique_ptr<frame>> frames;
  std::vector<frame*> spare;
  /// Make frames below this depth are checked for a cycle one by one;
  /// deeper ones are found through `deep`.
  static constexpr std::size_t scanned = 64;
  std::unordered_set<std::string_view> deep;
  /// The make frames that left the stack before they were finished, by
  /// name: a call for one of these names waits for it.
  std::unordered_map<std::string_view, frame*> waiting;
  std::deque<frame*> ready;

  frame* newframe(frame::kind type, std::string_view name, int required) {
    frame* f;
    if (spare.empty()) {
      frames.push_back(std::make_unique<frame>());
      f = frames.back().get();
    } else {
      f = spare.back();
      spare.pop_back();
    }
    f->type = type;
    f->step = 0;
    f->marked = false;
    f->name.assign(name);
    f->required = required;
    f->r = nullptr;
    f->hastarget = false;
    f->t = nullptr;
    f->ttime = NOTIME;
    f->result = 0;
    f->index = 0;
    f->newest = justaboveNOTIME;
    f->newer.clear();
    f->older.clear();
    f->outofdate = 0;
    f->suffix = f->stem = std::string_view();
    f->src.clear();
    f->srule = nullptr;
    f->parent = nullptr;
    f->pending = 0;
    f->processed = 0;
    f->later = 0;
    f->listed = false;
    f->goal = -1;
    f->waiters.clear();
    return f;
  }

  /// Steps frames from `bottom` on until the stack is empty again; the
  /// result of `bottom`, or PENDING when it waits.
  int runstack(frame& bottom, int ret) {
    stack.push_back(&bottom);
    while (!stack.empty()) {
      frame& top = *stack.back();
      switch (top.type == frame::make ? stepmake(ret) : stepimplied(ret)) {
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
    frame& f = *stack.back();
    stack.pop_back();
    if (f.marked) {
      deep.erase(f.name);
      f.marked = false;
    }
  }

  /// The top frame waits: its caller (below it) gets PENDING and waits for
  /// its result in turn.
  void leave(frame& f) {
    pop();
    /// A make frame that waits for its own work is listed by name; one that
    /// waits at its first step waits for another frame of its name.
    if (f.type == frame::make && !f.listed && f.step != 0)
      f.listed = waiting.emplace(f.name, &f).second;
    if (!stack.empty()) {
      f.parent = stack.back();
      ++f.parent->pending;
    }
  }

  /// The top frame is finished with `ret`: the calls that waited for its
  /// name go again, and a frame that had left the stack hands its result
  /// to the frame that waits for it.
  void finish(frame& f, int ret) {
    pop();
    if (jobs != nullptr && f.type == frame::make) progresssettled(f.name);
    if (f.listed) {
      waiting.erase(f.name);
      f.listed = false;
    }
    for (frame* w : f.waiters) deliver(*w, 0);
    if (stack.empty()) {
      if (f.parent != nullptr) {
        deliver(*f.parent, ret);
      } else if (f.goal >= 0) {
        results[f.goal] = ret;
      }
    }
    spare.push_back(&f);
  }

  /// A result for a frame that waits; it is taken up again when nothing
  /// else is left to wait for.
  void deliver(frame& f, int ret) {
    if (f.type == frame::make && f.step == waitdeps) {
      f.result |= ret;
    } else {
      f.later = ret;
    }
    if (--f.pending == 0) ready.push_back(&f);
  }

  /// Calls maketarget: the current frame goes on at `resume` with its
  /// result. `t`: the target record of the name, when the caller has it
  /// (a dependency of a rule is a record of the same store, so it is the
  /// one findtarget would give).
  void callmake(int resume, std::string_view name, int required, target* t = nullptr) {
    stack.back()->step = resume;
    frame* f = newframe(frame::make, name, required);
    f->hastarget = t != nullptr;
    f->t = t;
    stack.push_back(f);
  }
  /// Calls makeimplied from maketarget, which has looked the record up.
  void callimplied(int resume, rule* r, int required, int outofdate) {
    frame& caller = *stack.back();
    caller.step = resume;
    frame* f = newframe(frame::implied, caller.name, required);
    f->r = r;
    f->outofdate = outofdate;
    f->hastarget = true;
    f->t = caller.t;
    stack.push_back(f);
  }

  /// Runs the commands for the frame's target: their result at once (0,
  /// or 1 when -k abandoned the target), or PENDING when they run as a job
  /// whose end the frame waits for.
  int runcmds(frame& f, const std::vector<command*>& cmds) {
    if (jobs == nullptr || cmds.empty() || mk.opts.question) return ::run(cmds, f.name);
    auto j = std::make_unique<job>();
    j->target = f.name;
    j->cmds = &cmds;
    j->locals = takelocals();
    j->owner = &f;
    ++f.pending;
    jobs->submit(std::move(j));
    return PENDING;
  }

  /// True when a make frame below the top one makes the top one's name.
  /// The top frame's name joins the deep set when it is deep itself.
  bool making() {
    frame& top = *stack.back();
    const std::size_t below = stack.size() - 1;
    for (std::size_t i = 0; i < below && i < scanned; ++i) {
      const frame& f = *stack[i];
      if (f.type == frame::make && f.name == top.name) return true;
    }
    if (below < scanned) return false;
    if (deep.count(top.name) != 0) return true;
    top.marked = true;
    deep.insert(top.name);
    return false;
  }

  /// The frames that wait, up the chain, for `base` (the bottom of the
  /// stack): the calls it was made for, outermost first.
  static std::vector<const frame*> callers(const frame* base) {
    std::vector<const frame*> chain;
    for (const frame* a = base->parent; a != nullptr; a = a->parent) chain.push_back(a);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  /// Ends the run naming the cycle that leads back to `name`, through the
  /// frames that wait for `base` (the stack's bottom before the frame that
  /// found it left) and the stack.
  [[noreturn]] void cycle(const frame* base, const std::string& name) {
    std::vector<const frame*> chain = callers(base);
    chain.insert(chain.end(), stack.begin(), stack.end());
    std::string text = "Circular dependency:";
    bool on = false;
    for (const frame* f : chain) {
      if (f->type != frame::make) continue;
      if (f->name == name) on = true;
      if (on) text += " " + f->name + " ->";
    }
    text += " " + name;
    fatalerror(1, text);
  }

  /// The steps of maketarget.
  enum : int { waitdeps = 5 };

  /// Takes in the time of dependency `i`, as the serial walk does right
  /// after making it.
  void takein(frame& f, std::size_t i) {
    const target* d = f.r->deps[i];
    if (d->time > f.newest) f.newest = d->time;
    bool isnewer = d->time > f.ttime;
    std::string& list = isnewer ? f.newer : f.older;
    list += d->name;
    list += ' ';
    if (mk.opts.debug >= 2 || (mk.opts.debug == 1 && isnewer))
      showcompare(f.name, f.ttime, d->name, d->time);
  }

  /// One step of maketarget. `ret` holds the result of the call that just
  /// ended (PENDING when it waits), or of what the frame waited for.
  next stepmake(int& ret) {
    frame& f = *stack.back();
    switch (f.step) {
      case 0: {
        target* t = f.t = f.hastarget ? f.t : findtarget(f.name);
        if (t != nullptr && t->time != NOTIME) {
          ret = 1;
          return next::done;
        }
        if (making()) {
          const frame* base = stack.front();
          std::string name = f.name;
          pop();
          cycle(base, name);
        }
        if (!waiting.empty()) {
          auto it = waiting.find(f.name);
          if (it != waiting.end()) {
            /// The name is being made elsewhere: this call waits for it
            /// and then starts again, as a second call would, unless that
            /// is what this call is made for.
            frame& other = *it->second;
            const frame* base = stack.front();
            for (const frame* a : callers(base)) {
              if (a == &other) {
                std::string name = f.name;
                pop();
                cycle(base, name);
              }
            }
            other.waiters.push_back(&f);
            ++f.pending;
            return next::wait;
          }
        }
        f.r = findrule(f.name);
        if (f.r == nullptr) {
          callimplied(9, nullptr, f.required, 0);
          return next::more;
        }
        f.ttime = filetime(f.name, 0);
        f.step = 1;
        [[fallthrough]];
      }
      case 1:
        if (f.index < f.r->deps.size()) {
          target* d = f.r->deps[f.index];
          /// The next dependency's file is asked about soon: while this
          /// one is made, its place in the disk's cache is loaded.
          if (f.index + 1 < f.r->deps.size()) disk().prefetch(f.r->deps[f.index + 1]->name);
          callmake(2, d->name, f.required, d);
          return next::more;
        }
        f.step = waitdeps;
        if (f.pending > 0) return next::wait;
        break;
      case 2:
        /// A dependency that is still being made is taken in when it is
        /// made, and so is every later one, so that they come in order.
        if (ret != PENDING) {
          f.result |= ret;
          if (f.processed == f.index) takein(f, f.processed++);
        }
        ++f.index;
        f.step = 1;
        return next::more;
      case 3:
        if (ret == PENDING) return next::wait;
        ret = ret != 0 ? 1 : f.result;
        return next::done;
      case waitdeps:
        break;
      case 6:
        return ranmake(f, ret);
      case 9:
        // makeimplied's result is this call's result
        return ret == PENDING ? next::wait : next::done;
    }

    // All dependencies are made.
    while (f.processed < f.r->deps.size()) takein(f, f.processed++);
    std::string all;
    all.reserve(f.newer.size() + f.older.size());
    all.append(f.newer).append(f.older);
    setmacro("?", f.newer, 0);
    setmacro("!", all, 0);
    setfilelist("?", f.newer);
    setfilelist("!", all);
    if (f.r->cmds.empty()) {
      callimplied(3, f.r, 0, f.newest > f.ttime);
      return next::more;
    }
    const bool always = mk.opts.always;  // -B: out of date whatever the times
    if (f.newest <= f.ttime && !always) {
      f.r->targ->time = f.ttime;
      ret = f.result;
      return next::done;
    }
    if (mk.opts.touch) {
      touchfile(f.name);
      ret = 0;
    } else {
      setlocals("", "", f.name);
      ret = runcmds(f, f.r->cmds);
    }
    f.step = 6;
    return ranmake(f, ret);
  }

  /// What follows commands that ran for a target with the result `ret`:
  /// the frame waits while they still run, and ends with the result 0 when
  /// -k abandoned the target; none when they ran and the frame goes on.
  static std::optional<next> afterrun(int& ret) {
    if (ret == PENDING) return next::wait;
    if (ret == 0) return std::nullopt;
    ret = 0;
    return next::done;
  }

  /// The commands of an out-of-date target have run, been abandoned, or
  /// still run.
  next ranmake(frame& f, int& ret) {
    if (std::optional<next> n = afterrun(ret)) return *n;
    f.r->targ->time = mk.opts.dryrun ? mk.now : filetime(f.name, 1);
    ret = 1;
    return next::done;
  }

  /// One step of makeimplied, as stepmake.
  next stepimplied(int& ret) {
    frame& f = *stack.back();
    switch (f.step) {
      case 0: {
        std::string_view name = f.name;
        std::string_view::size_type dot = name.rfind('.');
        if (dot == std::string_view::npos) dot = name.size();
        f.suffix = name.substr(dot);
        f.stem = name.substr(0, dot);
        f.ttime = filetime(f.name, 0);
        f.result = 0;
        f.step = 1;
        break;
      }
      case 1:
        break;
      case 2:
        if (ret == PENDING) return next::wait;
        f.result = ret;
        return trysource(f, ret);
      case 3:
        return ransource(f, ret);
      case 4:
        return randefault(f, ret);
    }
    while (f.result == 0) {
      /// Looked up afresh each time round: a command may have run.
      const std::vector<rule*>& rules = suffixanswers.forsuffix(f.suffix);
      if (f.index >= rules.size()) break;
      f.srule = rules[f.index];
      if (f.srule == nullptr) {
        ++f.index;
        continue;
      }
      findsourceinto(f.src, f.r, mk.suffixrule->deps[f.index]->name, f.stem);
      if (filetime(f.src, 0) != NOTIME || f.outofdate) {
        callmake(2, f.src, 0);
        return next::more;
      }
      next n = trysource(f, ret);
      if (n != next::more) return n;
    }
    return finishimplied(f, ret);
  }

  /// Steps 3.4 to 3.6 of the suffix search for the source in f.src.
  /// `more`: the search goes on (the frame is at step 1 again).
  next trysource(frame& f, int& ret) {
    filetime_t stime = filetime(f.src, 0);
    const bool always = mk.opts.always && stime != NOTIME;  // -B: remade whenever its source exists
    if (stime > f.ttime || (f.outofdate && f.result != 0) || always) {
      if (mk.opts.debug >= 1) showcompare(f.name, f.ttime, f.src, stime);
      if (mk.opts.touch) {
        touchfile(f.name);
        ret = 0;
      } else {
        setlocals(std::string(f.stem), f.src, f.name);
        ret = runcmds(f, f.srule->cmds);
      }
      f.step = 3;
      return ransource(f, ret);
    }
    if (mk.opts.debug >= 2 && stime != NOTIME) showcompare(f.name, f.ttime, f.src, stime);
    ++f.index;
    f.step = 1;
    return next::more;
  }

  /// The suffix rule's commands have run, been abandoned, or still run.
  next ransource(frame& f, int& ret) {
    if (std::optional<next> n = afterrun(ret)) return *n;
    f.result = 1;
    ++f.index;
    f.step = 1;
    return next::more;
  }

  /// Steps 4 to 6 of makeimplied.
  next finishimplied(frame& f, int& ret) {
    if (f.result == 0) {
      if (rule* def = suffixanswers.defaultrule()) {
        setlocals(std::string(f.stem), "", f.name);
        ret = runcmds(f, def->cmds);
        f.step = 4;
        return randefault(f, ret);
      }
      if (f.ttime == NOTIME && f.required) fatalerror(1, "Don't know how to make " + f.name);
    }
    return recordimplied(f, ret);
  }

  /// .DEFAULT's commands have run, been abandoned, or still run.
  next randefault(frame& f, int& ret) {
    if (std::optional<next> n = afterrun(ret)) return *n;
    f.result = 1;
    return recordimplied(f, ret);
  }

  /// Step 5 and 6 of makeimplied: the time and the result.
  next recordimplied(frame& f, int& ret) {
    if (target* t = f.hastarget ? f.t : findtarget(f.name))
      t->time = f.result == 1 && mk.opts.dryrun ? mk.now : filetime(f.name, 1);
    ret = f.result != 0 ? f.result : (f.ttime != NOTIME ? 1 : 0);
    return next::done;
  }
};

}  // namespace

const std::vector<rule*>& suffixrulesfor(std::string_view suffix) {
  return suffixanswers.forsuffix(suffix);
}

void setcommandrunner(commandrunner r) { runner = r != nullptr ? r : runcommands; }

int maketarget(const std::string& name, int required) {
  return walk().call(false, name, nullptr, required, 0);
}

int makeimplied(const std::string& name, rule* r, int required, int outofdate) {
  return walk().call(true, name, r, required, outofdate);
}

int makegoals(const std::vector<std::string>& goals) {
  int made = 0;
  const int places = jobplaces();
  if (places <= 1) {
    for (const std::string& goal : goals)
      if (maketarget(goal, 1) > 0) made = 1;
    return made;
  }
  jobtable jobs(places, jobstarting());
  walk w(&jobs);
  jobs.done = [&w](job& j) { w.jobdone(j); };
  /// The way out finds the jobs that run through the run state, and the
  /// table is gone when this returns.
  struct using_table {
    jobtable* outer;
    explicit using_table(jobtable* t) : outer(mk.jobtab) { mk.jobtab = t; }
    ~using_table() { mk.jobtab = outer; }
  } use(&jobs);
  progressstart(goals);
  w.results.assign(goals.size(), 0);
  for (std::size_t i = 0; i < goals.size(); ++i) {
    w.startgoal(goals[i], static_cast<int>(i));
    w.runready();
  }
  for (;;) {
    w.runready();
    if (!jobs.busy()) break;
    jobs.step();
  }
  /// A command failed that ends the run: the others have finished.
  if (jobs.stopping()) quit(1);
  progressstop();
  for (int r : w.results)
    if (r > 0) made = 1;
  return made;
}

std::string findsource(const rule* r, const std::string& suffix, const std::string& stem) {
  std::string src;
  findsourceinto(src, r, suffix, stem);
  return src;
}

void setdirfile(const std::string& x, const std::string& value) {
  std::string head;
  bool hashead = false;
  std::string file = splitlast(value, separators, &head, &hashead);
  setmacro(x + "F", file, 0);
  setmacro(x + "D", hashead ? head : std::string("."), 0);
}

void setlocals(const std::string& stem, const std::string& source, const std::string& name) {
  setmacro("*", stem, 0);
  setdirfile("*", stem);
  setmacro("<", source, 0);
  setdirfile("<", source);
  setmacro("@", name, 0);
  setdirfile("@", name);
}

void setfilelist(const std::string& x, const std::string& list) {
  std::string copy = list;
  std::string files;
  for (const char* word : wordvec(copy.data())) {
    files += splitlast(word, separators);
    files += ' ';
  }
  setmacro(x + "F", files, 0);
}

void showcompare(const std::string& name, filetime_t t1, const std::string& other,
                 filetime_t t2) {
  progresshide();
  std::printf("%s (0x%08lx) %s than %s (0x%08lx)\n", name.c_str(),
              static_cast<unsigned long>(static_cast<std::uint32_t>(t1)),
              t2 > t1 ? "older" : "newer", other.c_str(),
              static_cast<unsigned long>(static_cast<std::uint32_t>(t2)));
}

void touchfile(const std::string& name) {
  std::printf("touch %s\n", name.c_str());
  int err = disk().touch(name);
  if (err == ENOENT) err = disk().createempty(name);
  if (err == 0) return;
  std::fflush(stdout);
  std::fprintf(stderr, "touch: %s\n", host::errortext(err).c_str());
  quit(1);
}

filetime_t filetime(const std::string& name, int missingnow) {
  if (interrupted) quit(1);
  filetime_t t = disk().stat(name);
  if (t != NOTIME) return t;
  return missingnow ? mk.now : NOTIME;
}
