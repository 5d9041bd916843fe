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
#include <deque>
#include <string_view>
#include <unordered_set>

#include "action.h"
#include "disk.h"
#include "grammar.h"
#include "host.h"
#include "make.h"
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

/// A call of maketarget or makeimplied that is in progress.
struct frame {
  enum kind { make, implied } type = make;
  int step = 0;
  bool marked = false;  ///< the name is in the set of names being made
  std::string name;
  int required = 0;
  rule* r = nullptr;
  /// makeimplied: the target record, when its maketarget looked it up.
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
  std::string suffix, stem, src;
  rule* srule = nullptr;
};

frame makeframe(const std::string& name, int required) {
  frame f;
  f.type = frame::make;
  f.name = name;
  f.required = required;
  return f;
}

frame impliedframe(const std::string& name, rule* r, int required, int outofdate) {
  frame f;
  f.type = frame::implied;
  f.name = name;
  f.r = r;
  f.required = required;
  f.outofdate = outofdate;
  return f;
}

/// makeimplied called by maketarget, which has looked the record up.
frame impliedframe(const frame& caller, rule* r, int required, int outofdate) {
  frame f = impliedframe(caller.name, r, required, outofdate);
  f.hastarget = true;
  f.t = caller.t;
  return f;
}

/// The engine's walk over one goal (or one makeimplied call).
class walk {
 public:
  int run(frame first) {
    stack.push_back(std::move(first));
    int ret = 0;
    while (!stack.empty()) {
      bool done = stack.back().type == frame::make ? stepmake(ret) : stepimplied(ret);
      if (done) {
        if (stack.back().marked) inprogress.erase(stack.back().name);
        stack.pop_back();
      }
    }
    return ret;
  }

 private:
  /// A deque: the names of the frames stay in place while it grows, so
  /// the set of names being made can refer to them.
  std::deque<frame> stack;
  std::unordered_set<std::string_view> inprogress;

  /// Calls `f`: the current frame goes on at `resume` with its result.
  void call(int resume, frame f) {
    stack.back().step = resume;
    stack.push_back(std::move(f));
  }

  [[noreturn]] void cycle(const std::string& name) {
    std::string text = "Circular dependency:";
    bool on = false;
    for (const frame& f : stack) {
      if (f.type != frame::make) continue;
      if (f.name == name) on = true;
      if (on) text += " " + f.name + " ->";
    }
    text += " " + name;
    fatalerror(1, text);
  }

  /// One step of maketarget; true when the frame is finished and `ret`
  /// holds its result. `ret` holds the result of the call that just ended.
  bool stepmake(int& ret) {
    frame& f = stack.back();
    switch (f.step) {
      case 0: {
        target* t = f.t = findtarget(f.name);
        if (t != nullptr && t->time != NOTIME) {
          ret = 1;
          return true;
        }
        f.marked = inprogress.insert(f.name).second;
        if (!f.marked) {
          /// Not this frame's name to erase when it unwinds.
          std::string name = f.name;
          stack.pop_back();
          cycle(name);
        }
        f.r = findrule(f.name);
        if (f.r == nullptr) {
          call(9, impliedframe(f, nullptr, f.required, 0));
          return false;
        }
        f.ttime = filetime(f.name, 0);
        f.step = 1;
        [[fallthrough]];
      }
      case 1:
        if (f.index < f.r->deps.size()) {
          call(2, makeframe(f.r->deps[f.index]->name, f.required));
          return false;
        }
        break;
      case 2: {
        f.result |= ret;
        const target* d = f.r->deps[f.index++];
        if (d->time > f.newest) f.newest = d->time;
        bool isnewer = d->time > f.ttime;
        (isnewer ? f.newer : f.older) += d->name + " ";
        if (mk.opts.debug >= 2 || (mk.opts.debug == 1 && isnewer))
          showcompare(f.name, f.ttime, d->name, d->time);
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
    std::string all = f.newer + f.older;
    setmacro("?", f.newer, 0);
    setmacro("!", all, 0);
    setfilelist("?", f.newer);
    setfilelist("!", all);
    if (f.r->cmds.empty()) {
      call(3, impliedframe(f, f.r, 0, f.newest > f.ttime));
      return false;
    }
    if (f.newest <= f.ttime) {
      f.r->targ->time = f.ttime;
      ret = f.result;
      return true;
    }
    if (mk.opts.touch) {
      touchfile(f.name);
    } else {
      setlocals("", "", f.name);
      std::string name = f.name;
      rule* r = f.r;
      if (::run(r->cmds, name) != 0) {
        ret = 0;
        return true;
      }
    }
    frame& g = stack.back();
    g.r->targ->time = mk.opts.dryrun ? mk.now : filetime(g.name, 1);
    ret = 1;
    return true;
  }

  /// One step of makeimplied, as stepmake.
  bool stepimplied(int& ret) {
    frame& f = stack.back();
    switch (f.step) {
      case 0: {
        std::string::size_type dot = f.name.rfind('.');
        if (dot == std::string::npos) dot = f.name.size();
        f.suffix = f.name.substr(dot);
        f.stem = f.name.substr(0, dot);
        f.ttime = filetime(f.name, 0);
        f.result = 0;
        f.step = 1;
        [[fallthrough]];
      }
      case 1:
        while (f.result == 0 && mk.suffixrule != nullptr &&
               f.index < mk.suffixrule->deps.size()) {
          const std::string& s = mk.suffixrule->deps[f.index]->name;
          f.srule = findrule(s + f.suffix);
          if (f.srule == nullptr) {
            ++f.index;
            continue;
          }
          f.src = findsource(f.r, s, f.stem);
          if (filetime(f.src, 0) != NOTIME || f.outofdate) {
            call(2, makeframe(f.src, 0));
            return false;
          }
          if (trysource()) {
            ret = 0;
            return true;
          }
        }
        break;
      case 2:
        f.result = ret;
        if (trysource()) {
          ret = 0;
          return true;
        }
        f.step = 1;
        return false;
    }
    return finishimplied(ret);
  }

  /// Steps 3.4 to 3.6 of the suffix search for the source in f.src; true
  /// when the runner abandoned the target.
  bool trysource() {
    frame* f = &stack.back();
    filetime_t stime = filetime(f->src, 0);
    if (stime > f->ttime || (f->outofdate && f->result != 0)) {
      if (mk.opts.debug >= 1) showcompare(f->name, f->ttime, f->src, stime);
      if (mk.opts.touch) {
        touchfile(f->name);
      } else {
        setlocals(f->stem, f->src, f->name);
        std::string name = f->name;
        if (::run(f->srule->cmds, name) != 0) return true;
        f = &stack.back();
      }
      f->result = 1;
    } else if (mk.opts.debug >= 2 && stime != NOTIME) {
      showcompare(f->name, f->ttime, f->src, stime);
    }
    ++f->index;
    return false;
  }

  /// Steps 4 to 6 of makeimplied.
  bool finishimplied(int& ret) {
    frame* f = &stack.back();
    if (f->result == 0) {
      if (rule* def = findrule(".DEFAULT")) {
        setlocals(f->stem, "", f->name);
        std::string name = f->name;
        if (::run(def->cmds, name) != 0) {
          ret = 0;
          return true;
        }
        f = &stack.back();
        f->result = 1;
      } else if (f->ttime == NOTIME && f->required) {
        fatalerror(1, "Don't know how to make " + f->name);
      }
    }
    if (target* t = f->hastarget ? f->t : findtarget(f->name))
      t->time = f->result == 1 && mk.opts.dryrun ? mk.now : filetime(f->name, 1);
    ret = f->result != 0 ? f->result : (f->ttime != NOTIME ? 1 : 0);
    return true;
  }
};

}  // namespace

void setcommandrunner(commandrunner r) { runner = r != nullptr ? r : runcommands; }

int maketarget(const std::string& name, int required) {
  return walk().run(makeframe(name, required));
}

int makeimplied(const std::string& name, rule* r, int required, int outofdate) {
  return walk().run(impliedframe(name, r, required, outofdate));
}

std::string findsource(const rule* r, const std::string& suffix, const std::string& stem) {
  std::string want = splitlast(stem, separators) + suffix;
  if (r != nullptr)
    for (const target* d : r->deps)
      if (splitlast(d->name, separators) == want) return d->name;
  return stem + suffix;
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
