// Random worlds for the update engine, and the checks that the plan and the
// engine agree on them. A world (a makefile over a small pool of names and
// suffixes, file times on the fake disk, targets named by -W, goals) is
// decoded from bytes, so that the fuzz target (fuzz/fuzz_walk.cpp) and the
// unit test (walkfuzz_test.cpp) walk the same worlds. Nothing here depends
// on the test framework.
//
// Every run of a world is a fresh run object over a fresh fake disk with
// the world's files, the makefile read by readmakefile from a stream of its
// text. What a command does is played by a recording runner: a command
// list that is not empty leaves its target's file with the next time of
// the disk's clock and new bytes, which starts at `now` as a real run's files come just
// after its start (a world's files are older than `now`, as old, or dated
// well after it); an empty list does nothing, as the real runner does.
// A world may keep the state of its builds (.KEEPSTATE): a build with
// other flags filled it before and left its files, of which some were
// edited since; each command reports reading a file.
#ifndef MK392_WALKFUZZ_TESTING_H
#define MK392_WALKFUZZ_TESTING_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "disk_fake.h"
#include "engine.h"
#include "records.h"
#include "macros.h"
#include "makefile_reader.h"
#include "keepstate.h"
#include "keepstate_report.h"
#include "locals.h"
#include "mainflow.h"
#include "plan.h"
#include "sequence.h"
#include "state.h"
#include "suffixes.h"

namespace walkfuzz {

/// The names a world's makefile, files and goals are made of: few, so that
/// rules meet, share dependencies, form cycles and find each other as
/// suffix sources.
inline const char* const names[] = {
    "all",   "p",    "a.obj", "b.obj", "a.c",   "b.c",   "a.y", "b.y",
    "a.lib", "src/a.c", "src/b.y", "c.obj", "c.c", "a", "b.lib", "q",
};
constexpr std::size_t namecount = sizeof names / sizeof names[0];
inline const char* const suffixes[] = {".y", ".c", ".obj", ".lib"};

/// The time of a run. A world's files are older, as old, or dated well
/// after it (beyond all that a run of a world makes).
constexpr filetime_t runnow = 5000;
constexpr filetime_t runahead = runnow + 500;
/// The time of the build that filled the state of a world that keeps one.
constexpr filetime_t fillnow = 1000;
inline const filetime_t filetimes[] = {100, 200, 300, 400, runnow, runahead};

struct world {
  std::string makefile;
  std::vector<std::pair<std::string, filetime_t>> files;
  std::vector<std::string> justmade;  ///< named by -W
  std::vector<std::string> goals;
  int jobs = 2;                       ///< the places of the parallel run
  /// .KEEPSTATE: the state was filled by a build with `filled` as FLAGS,
  /// whose files stay but for those `edited` (as the world has them); the
  /// runs checked have `flags`. Each target's commands report reading the
  /// file `reports` names for it, else their source.
  bool keep = false;
  std::string filled, flags;
  std::map<std::string, std::string> reports;
  std::set<std::string> edited;
  std::vector<std::uint8_t> picks;    ///< which running command of it ends next

  /// The world as text, for a report.
  std::string describe() const {
    std::string s = "makefile:\n" + makefile + "files:";
    for (const auto& [name, time] : files) s += " " + name + "=" + std::to_string(time);
    s += "\n-W:";
    for (const std::string& n : justmade) s += " " + n;
    s += "\ngoals:";
    for (const std::string& g : goals) s += " " + g;
    s += "\n-j " + std::to_string(jobs) + ", ends:";
    for (std::uint8_t b : picks) s += " " + std::to_string(b);
    s += "\n";
    if (keep) {
      s += "kept, filled with FLAGS=" + filled + ", run with FLAGS=" + flags + "; reports:";
      for (const auto& [name, file] : reports) s += " " + name + "<" + file;
      s += "; edited since:";
      for (const std::string& name : edited) s += " " + name;
      s += "\n";
    }
    return s;
  }
};

/// Bytes taken one at a time; 0 once they are used up, so that a short
/// input is a small world.
class bytereader {
 public:
  bytereader(const std::uint8_t* data, std::size_t size) : p(data), left(size) {}
  unsigned next() {
    if (left == 0) return 0;
    --left;
    return *p++;
  }
  const char* name() { return names[next() % namecount]; }
  std::vector<std::uint8_t> rest() {
    std::vector<std::uint8_t> r(p, p + left);
    left = 0;
    return r;
  }

 private:
  const std::uint8_t* p;
  std::size_t left;
};

/// Decodes a world. Byte by byte: the suffix list, the suffix rules, the
/// explicit rules, .DEFAULT, one time for each name of the pool, the -W
/// targets, the goals (now and then one named twice), the places of the
/// parallel run, the state of the builds, and then which of its running
/// commands ends next.
inline world decode(const std::uint8_t* data, std::size_t size) {
  bytereader in(data, size);
  world w;
  std::string& mf = w.makefile;
  /// The last command of a target says so, and which source it is made
  /// from: a parallel run tells from it when the target is made.
  /// (The flags are part of the last word, so that they change the lines
  /// and not the words a parallel run tells from.)
  const char* const commands[] = {"\tbuild $@ $< last$(FLAGS)\n",
                                  "\tbuild $@\n\tbuild $@ $< last$(FLAGS)\n"};

  /// The suffix list; now and then a second line that adds to it, or an
  /// empty one that clears it first.
  for (unsigned lines = 1 + in.next() % 2, l = 0; l < lines; ++l) {
    const unsigned head = in.next();
    if (l > 0 && (head & 8u) != 0) mf += ".SUFFIXES:\n";
    if (head % 8 == 7) continue;
    mf += ".SUFFIXES:";
    for (unsigned i = 0, count = 1 + (head >> 4) % 4; i < count; ++i)
      mf += std::string(" ") + suffixes[in.next() % 4];
    mf += "\n";
  }
  /// Suffix rules, a source suffix and a target suffix each, a quarter of
  /// them without commands.
  for (unsigned n = in.next() % 7, i = 0; i < n; ++i) {
    const unsigned b = in.next();
    mf += std::string(suffixes[b % 4]) + suffixes[(b >> 2) % 4] + ":\n";
    if ((b >> 4) % 4 != 0) mf += commands[(b >> 6) % 2];
  }
  /// Explicit rules: one or two targets, up to three dependencies (a
  /// target itself in a quarter of the rules only), none, one or two
  /// commands; a target is given commands once only.
  std::set<std::string> hascommands;
  std::vector<std::string> ruled;
  for (unsigned n = in.next() % 8, i = 0; i < n; ++i) {
    const unsigned b = in.next();
    std::vector<std::string> targets;
    for (unsigned t = 0; t < 1 + b % 2; ++t) {
      const std::string name = in.name();
      if (std::find(targets.begin(), targets.end(), name) == targets.end()) targets.push_back(name);
    }
    unsigned cmds = (b >> 3) % 3;
    for (const std::string& t : targets)
      if (hascommands.count(t) != 0) cmds = 0;
    for (const std::string& t : targets) {
      mf += t + " ";
      if (cmds != 0) hascommands.insert(t);
      ruled.push_back(t);
    }
    mf += ":";
    for (unsigned d = 0; d < (b >> 1) % 4; ++d) {
      std::size_t k = in.next() % namecount;
      if ((b >> 6) != 3)
        while (std::find(targets.begin(), targets.end(), names[k]) != targets.end())
          k = (k + 1) % namecount;
      mf += std::string(" ") + names[k];
    }
    mf += "\n";
    if (cmds != 0) mf += commands[cmds - 1];
  }
  switch (in.next() % 4) {
    case 2:
      mf += ".DEFAULT:\n\tbuild $@ $< last$(FLAGS)\n";
      break;
    case 3:
      mf += ".DEFAULT:\n";
      break;
    default:
      break;
  }
  /// File times: missing (one in eight), or one of a few times, so that
  /// equal times are common; one in eight as old as the start of the run
  /// or dated after it.
  for (const char* name : names) {
    const unsigned t = in.next() % 16;
    if (t >= 14) continue;
    w.files.emplace_back(name, filetimes[t < 12 ? t % 4 : 4 + t % 2]);
  }
  for (unsigned n = in.next() % 3, i = 0; i < n; ++i) w.justmade.push_back(in.name());
  /// Goals: mostly targets of the rules, else any name.
  for (unsigned n = 1 + in.next() % 3, i = 0; i < n; ++i) {
    const unsigned b = in.next();
    w.goals.push_back((b & 3u) != 0 && !ruled.empty() ? ruled[(b >> 2) % ruled.size()]
                                                      : names[(b >> 2) % namecount]);
  }
  const unsigned again = in.next();
  if (again % 4 == 3) w.goals.push_back(w.goals[(again >> 2) % w.goals.size()]);
  w.jobs = 2 + static_cast<int>(in.next() % 3);
  const unsigned keep = in.next();
  if (keep % 3 == 2) {
    w.keep = true;
    const char* const flags[] = {"", "-O", "-g"};
    w.filled = flags[(keep >> 2) % 3];
    w.flags = flags[(keep >> 4) % 3];
    for (unsigned n = (keep >> 6) % 4, i = 0; i < n; ++i) {
      const std::string name = in.name();
      w.reports[name] = in.name();
    }
    for (unsigned n = in.next() % 4, i = 0; i < n; ++i) w.edited.insert(in.name());
  }
  w.picks = in.rest();
  return w;
}

// ---- Runs of a world --------------------------------------------------------

/// One call of the command runner.
struct handing {
  std::string name;
  const std::vector<command*>* cmds;
  std::string source;  ///< what $< held
  std::size_t asked;   ///< the disk's questions asked before it
};

/// What a command does to its target's file: a new time and new bytes
/// (`by` tells one build's from another's).
inline void made(fakedisk& fs, const std::string& name, const std::string& by = "") {
  const filetime_t t = fs.tick();
  fs.create(name, t);
  fs.contents[name] = by + "made at " + std::to_string(t);
}

/// A fresh run of a world over a disk of its own.
/// A world that keeps its state first has a build with the flags the state
/// was filled with, on a run and a disk of that build's own.
class session {
 public:
  explicit session(const world& w) : text(w.makefile.empty() ? "\n" : w.makefile), reports(w.reports) {
    interrupted = 0;
    current = this;
    if (w.keep) {
      state = std::make_shared<keepstate>();
      state->load("/nonexistent/walkfuzz/.mk392.state", keepstate::access::readonly);
      begin(w, w.filled, fillnow);
      by = "an earlier build ";
      if (readerror.empty()) guarded([&] { makegoals(*ownrun, w.goals); });
      by.clear();
      std::set<std::string> left;
      for (const handing& h : handed)
        if (!h.cmds->empty() && w.edited.count(h.name) == 0) left.insert(h.name);
      ownrun.reset();
      const fakedisk earlier = std::move(fs);
      fs = fakedisk{};
      handed.clear();
      readerror.clear();
      begin(w, w.flags, runnow);
      /// What the earlier build made is there as it left it.
      for (const std::string& name : left) {
        auto t = earlier.files.find(name);
        if (t == earlier.files.end()) continue;
        fs.files[name] = t->second;
        auto c = earlier.contents.find(name);
        if (c != earlier.contents.end()) fs.contents[name] = c->second;
      }
      return;
    }
    begin(w, w.flags, runnow);
  }
  ~session() {
    current = nullptr;
    ownrun.reset();
    interrupted = 0;
  }
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  fakedisk fs;
  std::string readerror;  ///< the makefile could not be read
  std::vector<handing> handed;
  /// The run of the world.
  mainrun& run() { return *ownrun; }

  /// How a piece of the run ended.
  struct ending {
    bool stopped = false;
    int status = 0;
    std::string message;
    bool operator==(const ending& o) const {
      return stopped == o.stopped && status == o.status && message == o.message;
    }
    std::string text() const {
      return stopped ? "stops with " + std::to_string(status) + ": " + message : "ends normally";
    }
  };
  /// Runs `body`; a stop goes through the run's way out without its
  /// message, which is returned.
  template <class F>
  ending guarded(F body) {
    ending e;
    try {
      body();
    } catch (runstop& stop) {
      e.stopped = true;
      e.status = stop.status;
      e.message = stop.message;
      stop.message.clear();
      wayout(*ownrun, stop);
    }
    return e;
  }

 private:
  /// A fresh run of the world with FLAGS set to `flags`, started at `now`.
  void begin(const world& w, const std::string& flags, filetime_t now) {
    ownrun = std::make_unique<mainrun>();
    ownrun->nestedflow = nestedmain;
    setcommandrunner(*ownrun, record);
    ownrun->now = now;
    for (const auto& [name, time] : w.files) fs.create(name, time);
    fs.clock = now;
    ownrun->setdisk(&fs);
    setmacro(*ownrun, "FLAGS", flags, 0);
    try {
      readmakefile(*ownrun, fmemopen(text.data(), text.size(), "r"), "makefile");
    } catch (runstop& stop) {
      readerror = stop.message.empty() ? std::string("(no message)") : stop.message;
    }
    ownrun->curline = -1;
    ownrun->keep = state;
    for (const std::string& name : w.justmade) addtarget(*ownrun, name)->time = ownrun->now;
  }

  static inline session* current = nullptr;
  static int record(commandrun& run, const std::vector<command*>& cmds, const std::string* name,
                    commandreports* reports) {
    session& s = *current;
    std::string source;
    if (const std::string* v = localvalue(run, "<")) source = *v;
    s.handed.push_back({name != nullptr ? *name : std::string(), &cmds, source, s.fs.asked.size()});
    if (reports != nullptr && name != nullptr) {
      auto r = s.reports.find(*name);
      const std::string file = r != s.reports.end() ? r->second : source;
      if (!file.empty()) reports->files.parse(*name + ": " + file + "\n");
    }
    if (!run.opts.dryrun && name != nullptr && !cmds.empty()) made(s.fs, *name, s.by);
    return 0;
  }
  std::string text;
  std::string by;  ///< whose build makes the files
  std::map<std::string, std::string> reports;
  std::shared_ptr<keepstate> state;
  std::unique_ptr<mainrun> ownrun;
};

/// Stands in for the process starter of a parallel run: a command "build
/// NAME" leaves NAME on the disk with a new time when it ends; the bytes
/// of `picks` choose which running command ends next.
struct pickstarter : jobstarter {
  struct child {
    int pid;
    std::string target;
    bool last;  ///< "build NAME [SOURCE] last": the target is made when it ends
    std::string source;
  };
  fakedisk* fs = nullptr;
  const std::vector<std::uint8_t>* picks = nullptr;
  std::size_t picked = 0;
  int nextpid = 100;
  std::vector<child> running;
  /// The starts and ends of commands, in order.
  struct event {
    bool start;
    std::string target;
    bool made;           ///< an end that makes the target
    std::string source;  ///< what the command was given as $<
  };
  std::vector<event> log;

  bool start(const std::vector<std::string>& argv, const host::childstreams&, int& pid,
             int&) override {
    pid = nextpid++;
    running.push_back({pid, argv.size() > 1 ? argv[1] : std::string(), argv.size() > 2,
                       argv.size() > 3 ? argv[2] : std::string()});
    log.push_back({true, running.back().target, false, running.back().source});
    return true;
  }
  bool wait(int& pid, host::childstatus& st) override {
    if (running.empty()) return false;
    std::size_t i = 0;
    if (picks != nullptr && !picks->empty())
      i = (*picks)[picked++ % picks->size()] % running.size();
    const child c = running[i];
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    pid = c.pid;
    st = host::childstatus{};
    st.started = true;
    st.status = 0;
    if (!c.target.empty()) made(*fs, c.target);
    log.push_back({false, c.target, c.last, c.source});
    return true;
  }
};

// ---- The checks -------------------------------------------------------------

/// What a run leaves in its records and on its disk. A target's local
/// macros are left out: summing its command lines for the state of the
/// builds defines them, as a run does before each target's commands.
struct snapshot {
  std::vector<std::pair<std::string, filetime_t>> targets;
  std::vector<std::string> macros;  ///< "name=value" or "name" (no value), fixed and level
  std::map<std::string, filetime_t> files;
  std::size_t changes = 0;  ///< touched, created and removed files
  const rule* suffixrule = nullptr;
  bool curtarget = false;

  static snapshot take(const commandrun& run, const fakedisk& fs) {
    snapshot s;
    for (const target* t = run.records.targetlist; t != nullptr; t = t->next)
      s.targets.emplace_back(t->name, t->time);
    for (const macro* m = run.shared.macrolist; m != nullptr; m = m->next)
      if (localof(m->name) == localslots)
        s.macros.push_back(m->name + (m->hasvalue ? "=" + m->value : std::string()) +
                         (m->fixed ? " fixed" : "") + " " + std::to_string(m->level) +
                         (m->busy != 0 ? " busy" : ""));
    s.files = fs.files;
    s.changes = fs.touched.size() + fs.created.size() + fs.removed.size();
    s.suffixrule = run.suffixrule;
    s.curtarget = run.curtarget.has_value();
    return s;
  }
  /// The first difference from `before`, or "".
  std::string against(const snapshot& before) const {
    if (targets != before.targets) {
      for (std::size_t i = 0; i < targets.size() && i < before.targets.size(); ++i)
        if (targets[i] != before.targets[i])
          return "target " + targets[i].first + " now has the time " +
                 std::to_string(targets[i].second) + ", before " +
                 std::to_string(before.targets[i].second);
      return "the target records changed in number";
    }
    if (macros != before.macros) {
      for (std::size_t i = 0; i < macros.size() && i < before.macros.size(); ++i)
        if (macros[i] != before.macros[i])
          return "macro " + before.macros[i] + " is now " + macros[i];
      return "the macro records changed in number";
    }
    if (files != before.files || changes != before.changes) return "the files on the disk changed";
    if (suffixrule != before.suffixrule) return "the suffix list changed";
    if (curtarget != before.curtarget) return "the current target changed";
    return std::string();
  }
};

/// What a world's checks found: `fault` is empty when the plan, the
/// engine, its dry run and its parallel run agree.
struct verdict {
  std::string fault;
  bool unread = false;  ///< the makefile was not readable: nothing checked
  bool planstops = false;
  bool ranany = false;  ///< the real run handed some commands on
  bool kept = false;    ///< the world keeps the state of its builds
  bool waited = false;  ///< the parallel run had a frame wait for commands
};

/// The names of a plan's nodes whose commands would be handed on, and of
/// those that run something.
inline std::set<std::string> outofdate(const plan& p, bool runsonly) {
  std::set<std::string> s;
  for (const plannode& n : p.nodes)
    if (runsonly ? n.runs : n.outofdate) s.insert(n.name);
  return s;
}

inline std::string listed(const std::set<std::string>& s) {
  std::string t = "{";
  for (const std::string& n : s) t += " " + n;
  return t + " }";
}

/// The commands a plan node hands on, as the plan names them.
inline const std::vector<command*>* plannedcommands(enginerun& run, const plannode& n) {
  const rule* r = planrule(run, n);
  return r != nullptr ? &r->cmds : nullptr;
}

/// What the plan says each node needs first: its dependencies and its
/// source, as far as they have target records in `run`. A name
/// without a record (a suffix source or a goal that the makefile does not
/// name) is walked anew each time it is reached, so a target may have been
/// made from it before it is made itself, from something made later (x.obj
/// from x.c, then x.c from x.y once x.y is made): the plan keeps one node
/// a name, and such edges order nothing.
inline std::vector<std::vector<std::size_t>> needs(makerun& run, const plan& p) {
  std::vector<std::vector<std::size_t>> out(p.nodes.size());
  for (std::size_t v = 0; v < p.nodes.size(); ++v) {
    std::vector<std::size_t> e = p.nodes[v].deps;
    if (p.nodes[v].source != nonode) e.push_back(p.nodes[v].source);
    for (std::size_t w : e)
      if (findtarget(run, p.nodes[w].name) != nullptr) out[v].push_back(w);
  }
  return out;
}

/// The plan against a real run on the same records: planning changes
/// nothing, ends the run where the engine does, and names the targets the
/// engine hands to the command runner, with their commands, in an order
/// that takes every planned dependency and source first.
inline std::string checkplan(const world& w, verdict& v, std::vector<std::string>& realrun,
                             session::ending& realend, std::set<std::string>& runs,
                             plan& planned) {
  session s(w);
  if (!s.readerror.empty()) {
    v.unread = true;
    return std::string();
  }
  const snapshot before = snapshot::take(s.run(), s.fs);
  plan p;
  const session::ending planend = s.guarded([&] { p = makeplan(s.run(), w.goals); });
  if (std::string d = snapshot::take(s.run(), s.fs).against(before); !d.empty())
    return "makeplan changed the run: " + d;
  plan ahead;
  const session::ending aheadend = s.guarded([&] { ahead = planahead(s.run(), w.goals); });
  if (aheadend.stopped) return "planahead ended the run: " + aheadend.message;
  if (std::string d = snapshot::take(s.run(), s.fs).against(before); !d.empty())
    return "planahead changed the run: " + d;
  v.planstops = planend.stopped;
  if (!planend.stopped && outofdate(ahead, false) != outofdate(p, false))
    return "planahead and makeplan differ: " + listed(outofdate(ahead, false)) + " and " +
           listed(outofdate(p, false));
  if (planend.stopped) p = std::move(ahead);

  realend = s.guarded([&] { makegoals(s.run(), w.goals); });
  if (!(realend == planend))
    return "the plan " + planend.text() + ", the engine " + realend.text();

  std::map<std::string, std::size_t> nodeof;
  for (std::size_t i = 0; i < p.nodes.size(); ++i) nodeof.emplace(p.nodes[i].name, i);
  std::set<std::string> handedall, handedruns;
  std::map<std::string, std::size_t> first, last;
  for (std::size_t i = 0; i < s.handed.size(); ++i) {
    const handing& h = s.handed[i];
    realrun.push_back(h.name + (h.cmds->empty() ? " (no commands)" : ""));
    handedall.insert(h.name);
    if (!h.cmds->empty()) handedruns.insert(h.name);
    first.emplace(h.name, i);
    last[h.name] = i;
    auto it = nodeof.find(h.name);
    if (it == nodeof.end()) return "the engine ran " + h.name + ", which the plan never reached";
    /// A name without a target record is walked anew each time it is
    /// reached, and may be made one way and then another; the plan keeps
    /// the last.
    if (findtarget(s.run(), h.name) == nullptr) continue;
    const plannode& n = p.nodes[it->second];
    if (plannedcommands(s.run(), n) != h.cmds)
      return "the engine ran other commands for " + h.name + " than the plan names";
    const std::string source = n.source != nonode ? p.nodes[n.source].name : std::string();
    if (n.kind == plankind::suffix && source != h.source)
      return "the engine made " + h.name + " from " + h.source + ", the plan from " + source;
  }
  /// A node with a rule has the rule's dependencies, in order, once the
  /// walk has been through them.
  if (!planend.stopped)
    for (const plannode& n : p.nodes) {
      const rule* r = findrule(s.run(), n.name);
      if (!n.hasrule || r == nullptr) continue;
      std::vector<std::string> deps, planneddeps;
      for (const target* d : r->deps) deps.push_back(d->name);
      for (std::size_t d : n.deps) planneddeps.push_back(p.nodes[d].name);
      if (deps != planneddeps) return "the plan has other dependencies for " + n.name;
    }
  if (handedall != outofdate(p, false))
    return "the plan hands on " + listed(outofdate(p, false)) + ", the engine " +
           listed(handedall);
  if (handedruns != outofdate(p, true))
    return "the plan runs " + listed(outofdate(p, true)) + ", the engine " + listed(handedruns);
  /// What a target needs is handed on before it is. A target with a
  /// record is walked once: what it needs is the plan's edges, its walk's.
  /// A name without one is walked anew each time it is reached, and the
  /// plan keeps what its last walk found, which may have handed nothing
  /// (x.c handed .DEFAULT's commands while x.obj was missing, and found up
  /// to date from x.obj once a later goal made it): each handing of such a
  /// name needs the source that walk gave it as $<, as far as that source
  /// has a record (see needs).
  auto handedbefore = [&](const std::string& name, std::size_t at) {
    auto h = first.find(name);
    return h == first.end() || h->second < at;
  };
  const std::vector<std::vector<std::size_t>> needed = needs(s.run(), p);
  for (const auto& [name, at] : last) {
    if (findtarget(s.run(), name) == nullptr) continue;
    for (std::size_t d : needed[nodeof.at(name)])
      if (!handedbefore(p.nodes[d].name, at))
        return "the engine ran " + name + " before " + p.nodes[d].name + ", which it needs";
  }
  for (std::size_t i = 0; i < s.handed.size(); ++i) {
    const handing& h = s.handed[i];
    if (findtarget(s.run(), h.name) != nullptr || h.source.empty() ||
        findtarget(s.run(), h.source) == nullptr)
      continue;
    if (!handedbefore(h.source, i))
      return "the engine ran " + h.name + " before " + h.source + ", its source";
  }
  v.ranany = !handedruns.empty();
  runs = handedruns;
  planned = std::move(p);
  return std::string();
}

/// A dry run against the real run: it shows what the real run runs, in the
/// same order, and ends the same way.
inline std::string checkdryrun(const world& w, const std::vector<std::string>& realrun,
                               const session::ending& realend) {
  session s(w);
  s.run().opts.dryrun = true;
  const session::ending end = s.guarded([&] { makegoals(s.run(), w.goals); });
  std::vector<std::string> run;
  for (const handing& h : s.handed) run.push_back(h.name + (h.cmds->empty() ? " (no commands)" : ""));
  if (!(end == realend)) return "the dry run " + end.text() + ", the real run " + realend.text();
  if (run != realrun) {
    std::string d = "the dry run shows";
    for (const std::string& r : run) d += " " + r + ",";
    d += " the real run runs";
    for (const std::string& r : realrun) d += " " + r + ",";
    return d;
  }
  return std::string();
}

/// -q against the real run: it answers 1 exactly when the real run handed
/// commands on.
inline std::string checkquestion(const world& w, bool ranany, const session::ending& realend) {
  session s(w);
  s.run().opts.question = s.run().opts.dryrun = true;
  std::size_t handed = 0;
  const session::ending end = s.guarded([&] { handed = makegoals(s.run(), w.goals); });
  if (!(end == realend)) return "-q " + end.text() + ", the real run " + realend.text();
  if (!end.stopped && (handed != 0) != ranany)
    return std::string("-q answers ") + (handed != 0 ? "1" : "0") + ", the real run " +
           (ranany ? "ran commands" : "ran none");
  return std::string();
}

/// A parallel run against the plan: a target's commands start only once
/// its rule's dependencies and the source its suffix rule was given are
/// made (when this run makes them); it starts the commands of exactly the
/// targets that run, each only once what the plan says it needs is made,
/// and ends as the serial run does. When the serial run stops, the
/// parallel one stops too, and only that is compared: other branches run
/// meanwhile and may get to another error first.
inline std::string checkparallel(const world& w, verdict& v, const session::ending& realend,
                                 const std::set<std::string>& runs, const plan& p) {
  session s(w);
  pickstarter starter;
  starter.fs = &s.fs;
  starter.picks = &w.picks;
  s.run().starter = &starter;
  s.run().opts.jobs = w.jobs;
  s.run().opts.silent = true;
  const session::ending end = s.guarded([&] { makegoals(s.run(), w.goals); });

  std::set<std::string> started;
  std::map<std::string, std::size_t> firststart;
  for (std::size_t i = 0; i < starter.log.size(); ++i) {
    if (starter.log[i].start) {
      started.insert(starter.log[i].target);
      firststart.emplace(starter.log[i].target, i);
    }
  }
  /// Whether `name` was made before `at`; true for a target whose commands
  /// this run did not start, and for a name without a target record, which
  /// may be made one way and then another (see needs).
  auto madebefore = [&](const std::string& name, std::size_t at) {
    if (started.count(name) == 0 || findtarget(s.run(), name) == nullptr) return true;
    for (std::size_t i = 0; i < at; ++i)
      if (starter.log[i].made && starter.log[i].target == name) return true;
    return false;
  };
  for (std::size_t i = 0; i < starter.log.size(); ++i) {
    const pickstarter::event& e = starter.log[i];
    if (!e.start) continue;
    if (!e.source.empty() && !madebefore(e.source, i))
      return "the parallel run started " + e.target + " before its source " + e.source +
             " was made";
    if (const rule* r = findrule(s.run(), e.target))
      for (const target* d : r->deps)
        if (!madebefore(d->name, i))
          return "the parallel run started " + e.target + " before its dependency " + d->name +
                 " was made";
  }
  v.waited = !starter.log.empty();
  if (realend.stopped) {
    if (end.stopped) return std::string();
    return "the serial run " + realend.text() + ", the parallel run ends normally";
  }
  if (!(end == realend))
    return "the serial run " + realend.text() + ", the parallel run " + end.text();
  if (started != runs)
    return "the plan runs " + listed(runs) + ", the parallel run " + listed(started);
  std::map<std::string, std::size_t> nodeof;
  for (std::size_t i = 0; i < p.nodes.size(); ++i) nodeof.emplace(p.nodes[i].name, i);
  const std::vector<std::vector<std::size_t>> needed = needs(s.run(), p);
  for (const auto& [name, at] : firststart) {
    if (findtarget(s.run(), name) == nullptr) continue;
    for (std::size_t d : needed[nodeof.at(name)])
      if (!madebefore(p.nodes[d].name, at))
        return "the parallel run started " + name + " before " + p.nodes[d].name +
               ", which it needs, was made";
  }
  return std::string();
}

/// Every check of a world.
inline verdict check(const world& w) {
  verdict v;
  std::vector<std::string> realrun;
  session::ending realend;
  std::set<std::string> runs;
  plan p;
  v.fault = checkplan(w, v, realrun, realend, runs, p);
  if (!v.fault.empty() || v.unread) return v;
  v.kept = w.keep;
  v.fault = checkdryrun(w, realrun, realend);
  if (!v.fault.empty()) return v;
  v.fault = checkquestion(w, v.ranany, realend);
  if (!v.fault.empty()) return v;
  v.fault = checkparallel(w, v, realend, runs, p);
  return v;
}

}  // namespace walkfuzz

#endif
