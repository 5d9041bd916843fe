// The plan of a run. The walk takes the same decisions as the update engine
// (make_engine.cpp), step for step, with its own stack of frames, so a deep
// chain of dependencies needs no deep recursion. Where the engine records a
// target's time in the target record, the plan keeps the time in a table of
// its own; where the engine runs commands, the plan marks the node and lets
// the file count as newer than every other from then on.
#include "plan.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "make.h"
#include "state.h"
#include "token.h"

namespace {

/// One above NOTIME: the start value of the newest dependency time.
constexpr filetime_t justaboveNOTIME = static_cast<filetime_t>(0x80000001u);

/// The time of a file whose commands will have run: newer than any file.
constexpr filetime_t remade = INT32_MAX;

/// A call of maketarget (`implied` false) or makeimplied in progress.
struct frame {
  bool implied = false;
  int step = 0;
  bool marked = false;  ///< counted in `making`
  std::string name;
  std::size_t node = nonode;
  int required = 0;
  bool hastarget = false;  ///< `t` is the record of the name (or there is none)
  target* t = nullptr;
  rule* r = nullptr;
  filetime_t ttime = NOTIME;
  int result = 0;
  std::size_t index = 0;  ///< next dependency, or next suffix
  filetime_t newest = justaboveNOTIME;
  // makeimplied
  int outofdate = 0;
  std::string suffix, stem, src;
  rule* srule = nullptr;
};

/// Ends a plan ahead (planahead) where the run would end.
struct stopplan {};

class planner {
 public:
  plan p;
  /// A cycle or a missing target ends the plan instead of the run.
  bool ahead = false;

  int make(const std::string& goal) {
    push(false, goal, 1);
    int ret = 0;
    while (!stack.empty()) {
      bool done = stack.back().implied ? stepimplied(ret) : stepmake(ret);
      if (done) pop();
    }
    return ret;
  }

  std::size_t node(const std::string& name) {
    auto [it, added] = nodeof.try_emplace(name, p.nodes.size());
    if (added) {
      plannode& n = p.nodes.emplace_back();
      n.name = name;
      n.time = filetime(name, 0);
    }
    return it->second;
  }

 private:
  std::vector<frame> stack;
  std::unordered_map<std::string, std::size_t> nodeof;
  /// The times the engine would have put into target records.
  std::unordered_map<const target*, filetime_t> recorded;
  /// The names of the maketarget calls on the stack.
  std::unordered_map<std::string, int> making;

  /// `name` is a copy: it may live in a frame that the push moves.
  void push(bool implied, std::string name, int required) {
    frame& f = stack.emplace_back();
    f.implied = implied;
    f.name = std::move(name);
    f.required = required;
  }
  void pop() {
    frame& f = stack.back();
    if (f.marked) {
      auto it = making.find(f.name);
      if (--it->second == 0) making.erase(it);
    }
    stack.pop_back();
  }

  /// The current frame goes on at `resume` with the result of
  /// maketarget(name, required); `t`: the name's record, when known.
  void callmake(int resume, std::string name, int required, target* t) {
    stack.back().step = resume;
    push(false, std::move(name), required);
    stack.back().hastarget = t != nullptr;
    stack.back().t = t;
  }
  /// The current maketarget frame goes on at `resume` with the result of
  /// makeimplied for its own name.
  void callimplied(int resume, rule* r, int required, int outofdate) {
    frame& caller = stack.back();
    caller.step = resume;
    const std::size_t n = caller.node;
    target* t = caller.t;
    push(true, caller.name, required);
    frame& f = stack.back();
    f.node = n;
    f.r = r;
    f.outofdate = outofdate;
    f.hastarget = true;
    f.t = t;
  }

  /// The file's time as the engine would find it at this point.
  filetime_t timeof(const std::string& name) {
    auto it = nodeof.find(name);
    if (it != nodeof.end() && p.nodes[it->second].outofdate) return remade;
    return filetime(name, 0);
  }
  /// The time of a target record as the engine would have set it.
  filetime_t recordtime(const target* t) {
    auto it = recorded.find(t);
    return it != recorded.end() ? it->second : t->time;
  }
  bool examined(const target* t) { return recordtime(t) != NOTIME; }
  /// What filetime(name, 1) would give after the target was dealt with.
  void record(target* t, const std::string& name) {
    filetime_t time = timeof(name);
    recorded[t] = time != NOTIME ? time : mk.now;
  }
  /// The node's commands `cmds` would run.
  void willrun(std::size_t n, const std::vector<command*>& cmds) {
    plannode& node = p.nodes[n];
    if (!node.outofdate) ++p.outofdate;
    node.outofdate = true;
    if (!node.runs && !cmds.empty()) {
      node.runs = true;
      ++p.runs;
    }
  }

  [[noreturn]] void stop(const std::string& message) {
    if (ahead) throw stopplan{};
    fatalerror(1, message);
  }

  [[noreturn]] void cycle(const std::string& name) {
    std::string text = "Circular dependency:";
    bool on = false;
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
      const frame& f = stack[i];
      if (f.implied) continue;
      if (f.name == name) on = true;
      if (on) text += " " + f.name + " ->";
    }
    text += " " + name;
    stop(text);
  }

  bool stepmake(int& ret) {
    frame& f = stack.back();
    switch (f.step) {
      case 0: {
        f.node = node(f.name);
        if (!f.hastarget) f.t = findtarget(f.name);
        f.hastarget = true;
        if (f.t != nullptr && examined(f.t)) {
          if (recorded.count(f.t) == 0) p.nodes[f.node].kind = plankind::justmade;
          ret = 1;
          return true;
        }
        if (making.count(f.name) != 0) cycle(f.name);
        ++making[f.name];
        f.marked = true;
        f.r = findrule(f.name);
        if (f.r == nullptr) {
          callimplied(9, nullptr, f.required, 0);
          return false;
        }
        p.nodes[f.node].hasrule = true;
        f.ttime = timeof(f.name);
        f.step = 1;
        [[fallthrough]];
      }
      case 1:
        if (f.index < f.r->deps.size()) {
          target* d = f.r->deps[f.index];
          callmake(2, d->name, f.required, d);
          return false;
        }
        break;
      case 2: {
        f.result |= ret;
        const target* d = f.r->deps[f.index++];
        p.nodes[f.node].deps.push_back(nodeof.at(d->name));
        filetime_t dtime = recordtime(d);
        if (dtime > f.newest) f.newest = dtime;
        f.step = 1;
        return false;
      }
      case 3:
        ret = ret != 0 ? 1 : f.result;
        return true;
      case 9:
        return true;  // makeimplied's result is this call's result
    }

    // All dependencies are made.
    if (f.r->cmds.empty()) {
      callimplied(3, f.r, 0, f.newest > f.ttime);
      return false;
    }
    p.nodes[f.node].kind = plankind::commands;
    const bool always = mk.opts.always;  // -B: out of date whatever the times
    if (f.newest <= f.ttime && !always) {
      recorded[f.r->targ] = f.ttime;
      ret = f.result;
      return true;
    }
    willrun(f.node, f.r->cmds);
    record(f.r->targ, f.name);
    ret = 1;
    return true;
  }

  bool stepimplied(int& ret) {
    frame& f = stack.back();
    switch (f.step) {
      case 0: {
        std::string::size_type dot = f.name.rfind('.');
        if (dot == std::string::npos) dot = f.name.size();
        f.suffix = f.name.substr(dot);
        f.stem = f.name.substr(0, dot);
        f.ttime = timeof(f.name);
        f.step = 1;
        [[fallthrough]];
      }
      case 1:
        while (f.result == 0) {
          const std::vector<rule*>& rules = suffixrulesfor(f.suffix);
          if (f.index >= rules.size()) break;
          const std::string& s = mk.suffixrule->deps[f.index]->name;
          f.srule = rules[f.index];
          if (f.srule == nullptr) {
            ++f.index;
            continue;
          }
          f.src = findsource(f.r, s, f.stem);
          if (timeof(f.src) != NOTIME || f.outofdate) {
            callmake(2, f.src, 0, nullptr);
            return false;
          }
          trysource(f);
        }
        break;
      case 2:
        f.result = ret;
        trysource(f);
        f.step = 1;
        return false;
    }

    if (f.result == 0) {
      if (rule* fallback = findrule(".DEFAULT")) {
        p.nodes[f.node].kind = plankind::fallback;
        willrun(f.node, fallback->cmds);
        f.result = 1;
      } else if (f.ttime == NOTIME && f.required) {
        stop("Don't know how to make " + f.name);
      }
    }
    if (f.t != nullptr) record(f.t, f.name);
    ret = f.result != 0 ? f.result : (f.ttime != NOTIME ? 1 : 0);
    return true;
  }

  /// The engine's test of the source in f.src, once it is made.
  void trysource(frame& f) {
    filetime_t stime = timeof(f.src);
    const bool always = mk.opts.always && stime != NOTIME;  // -B: remade whenever its source exists
    if (stime > f.ttime || (f.outofdate && f.result != 0) || always) {
      willrun(f.node, f.srule->cmds);
      f.result = 1;
    }
    ++f.index;
    if (f.result != 0) {
      /// The search ends here, whether or not the commands run.
      const std::size_t source = node(f.src);
      plannode& n = p.nodes[f.node];
      n.kind = plankind::suffix;
      n.via = f.srule->targ->name;
      n.source = source;
    }
  }
};

}  // namespace

namespace {

void planall(planner& walk, const std::vector<std::string>& goals) {
  for (const std::string& goal : goals) {
    walk.make(goal);
    walk.p.goals.push_back(walk.node(goal));
  }
}

}  // namespace

plan makeplan(const std::vector<std::string>& goals) {
  planner walk;
  planall(walk, goals);
  return std::move(walk.p);
}

plan planahead(const std::vector<std::string>& goals) {
  planner walk;
  walk.ahead = true;
  try {
    planall(walk, goals);
  } catch (const stopplan&) {
    /// What was planned up to there is the plan.
  }
  return std::move(walk.p);
}
