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
  std::vector<entry> entries;
  bool hasdefault = false;
  rule* deflt = nullptr;
};

suffixrules suffixanswers;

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
};

/// The engine's walk over one goal (or one makeimplied call).
class walk {
 public:
  int run(bool implied, std::string_view name, rule* r, int required, int outofdate) {
    frame& f = push(implied ? frame::implied : frame::make, name, required);
    f.r = r;
    f.outofdate = outofdate;
    int ret = 0;
    while (depth != 0) {
      frame& top = *stack[depth - 1];
      bool done = top.type == frame::make ? stepmake(ret) : stepimplied(ret);
      if (done) pop();
    }
    return ret;
  }

 private:
  /// The frames; those from `depth` on are free and keep their room for
  /// the next calls. Each frame has a place of its own, so the names that
  /// `deep` refers to stay put while the stack grows.
  std::vector<std::unique_ptr<frame>> stack;
  std::size_t depth = 0;
  /// Make frames below this depth are checked for a cycle one by one;
  /// deeper ones are found through `deep`.
  static constexpr std::size_t scanned = 64;
  std::unordered_set<std::string_view> deep;

  frame& push(frame::kind type, std::string_view name, int required) {
    if (depth == stack.size()) stack.push_back(std::make_unique<frame>());
    frame& f = *stack[depth++];
    f.type = type;
    f.step = 0;
    f.marked = false;
    f.name.assign(name);
    f.required = required;
    f.r = nullptr;
    f.hastarget = false;
    f.t = nullptr;
    f.ttime = NOTIME;
    f.result = 0;
    f.index = 0;
    f.newest = justaboveNOTIME;
    f.newer.clear();
    f.older.clear();
    f.outofdate = 0;
    f.suffix = f.stem = std::string_view();
    f.src.clear();
    f.srule = nullptr;
    return f;
  }
  void pop() {
    frame& f = *stack[--depth];
    if (f.marked) deep.erase(f.name);
  }

  /// Calls maketarget: the current frame goes on at `resume` with its
  /// result. `t`: the target record of the name, when the caller has it
  /// (a dependency of a rule is a record of the same store, so it is the
  /// one findtarget would give).
  void callmake(int resume, std::string_view name, int required, target* t = nullptr) {
    stack[depth - 1]->step = resume;
    frame& f = push(frame::make, name, required);
    f.hastarget = t != nullptr;
    f.t = t;
  }
  /// Calls makeimplied from maketarget, which has looked the record up.
  void callimplied(int resume, rule* r, int required, int outofdate) {
    frame& caller = *stack[depth - 1];
    caller.step = resume;
    frame& f = push(frame::implied, caller.name, required);
    f.r = r;
    f.outofdate = outofdate;
    f.hastarget = true;
    f.t = caller.t;
  }

  /// True when a make frame below the top one makes the top one's name.
  /// The top frame's name joins the deep set when it is deep itself.
  bool making() {
    frame& top = *stack[depth - 1];
    const std::size_t below = depth - 1;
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

  [[noreturn]] void cycle(const std::string& name) {
    std::string text = "Circular dependency:";
    bool on = false;
    for (std::size_t i = 0; i < depth; ++i) {
      const frame& f = *stack[i];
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
    frame& f = *stack[depth - 1];
    switch (f.step) {
      case 0: {
        target* t = f.t = f.hastarget ? f.t : findtarget(f.name);
        if (t != nullptr && t->time != NOTIME) {
          ret = 1;
          return true;
        }
        if (making()) {
          std::string name = f.name;
          pop();
          cycle(name);
        }
        f.r = findrule(f.name);
        if (f.r == nullptr) {
          callimplied(9, nullptr, f.required, 0);
          return false;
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
          return false;
        }
        break;
      case 2: {
        f.result |= ret;
        const target* d = f.r->deps[f.index++];
        if (d->time > f.newest) f.newest = d->time;
        bool isnewer = d->time > f.ttime;
        std::string& list = isnewer ? f.newer : f.older;
        list += d->name;
        list += ' ';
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
    std::string all;
    all.reserve(f.newer.size() + f.older.size());
    all.append(f.newer).append(f.older);
    setmacro("?", f.newer, 0);
    setmacro("!", all, 0);
    setfilelist("?", f.newer);
    setfilelist("!", all);
    if (f.r->cmds.empty()) {
      callimplied(3, f.r, 0, f.newest > f.ttime);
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
      if (::run(f.r->cmds, f.name) != 0) {
        ret = 0;
        return true;
      }
    }
    f.r->targ->time = mk.opts.dryrun ? mk.now : filetime(f.name, 1);
    ret = 1;
    return true;
  }

  /// One step of makeimplied, as stepmake.
  bool stepimplied(int& ret) {
    frame& f = *stack[depth - 1];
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
        [[fallthrough]];
      }
      case 1:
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
            return false;
          }
          if (trysource(f)) {
            ret = 0;
            return true;
          }
        }
        break;
      case 2:
        f.result = ret;
        if (trysource(f)) {
          ret = 0;
          return true;
        }
        f.step = 1;
        return false;
    }
    return finishimplied(f, ret);
  }

  /// Steps 3.4 to 3.6 of the suffix search for the source in f.src; true
  /// when the runner abandoned the target.
  bool trysource(frame& f) {
    filetime_t stime = filetime(f.src, 0);
    if (stime > f.ttime || (f.outofdate && f.result != 0)) {
      if (mk.opts.debug >= 1) showcompare(f.name, f.ttime, f.src, stime);
      if (mk.opts.touch) {
        touchfile(f.name);
      } else {
        setlocals(std::string(f.stem), f.src, f.name);
        if (::run(f.srule->cmds, f.name) != 0) return true;
      }
      f.result = 1;
    } else if (mk.opts.debug >= 2 && stime != NOTIME) {
      showcompare(f.name, f.ttime, f.src, stime);
    }
    ++f.index;
    return false;
  }

  /// Steps 4 to 6 of makeimplied.
  bool finishimplied(frame& f, int& ret) {
    if (f.result == 0) {
      if (rule* def = suffixanswers.defaultrule()) {
        setlocals(std::string(f.stem), "", f.name);
        if (::run(def->cmds, f.name) != 0) {
          ret = 0;
          return true;
        }
        f.result = 1;
      } else if (f.ttime == NOTIME && f.required) {
        fatalerror(1, "Don't know how to make " + f.name);
      }
    }
    if (target* t = f.hastarget ? f.t : findtarget(f.name))
      t->time = f.result == 1 && mk.opts.dryrun ? mk.now : filetime(f.name, 1);
    ret = f.result != 0 ? f.result : (f.ttime != NOTIME ? 1 : 0);
    return true;
  }
};

}  // namespace

void setcommandrunner(commandrunner r) { runner = r != nullptr ? r : runcommands; }

int maketarget(const std::string& name, int required) {
  return walk().run(false, name, nullptr, required, 0);
}

int makeimplied(const std::string& name, rule* r, int required, int outofdate) {
  return walk().run(true, name, r, required, outofdate);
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
