// The update engine: the walk (walk.h) with the policy of a run, which
// asks the disk, records times in the target records, defines the local
// macros, prints the -d lines and runs out-of-date targets' commands (or
// hands them to the job table of a parallel build).
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <unordered_map>

#include "action.h"
#include "disk.h"
#include "dosname.h"
#include "records.h"
#include "macros.h"
#include "messages.h"
#include "host.h"
#include "host_statefile.h"
#include "jobs.h"
#include "locals.h"
#include "engine.h"
#include "enginerun.h"
#include "cache_run.h"
#include "keeprun.h"
#include "plan.h"
#include "buildstatus.h"
#include "critical.h"
#include "trace.h"
#include "suffixes.h"
#include "timetext.h"
#include "walk.h"

namespace {

/// What the state keeps of a target whose commands were handed on, once
/// they have succeeded.
struct keptjob {
  linesum lines;
  std::vector<std::string> deps;
  std::int64_t started = 0;
  std::int64_t before = -1;  ///< how long its commands took last time
};

/// What a run does at each point of the walk.
struct enginepolicy {
  enginepolicy(enginerun& run, sink to) : run(run), to(to) {}
  enginerun& run;
  const sink to;
  /// The job table of a parallel build; null in a serial run.
  jobtable* jobs = nullptr;
  /// The sums of the command lines of targets that run as jobs, recorded
  /// in the state when their commands have succeeded.
  std::unordered_map<const walkframe*, keptjob> jobsums;
  /// What the result cache found out of the targets that run as jobs, to
  /// store their results when their commands have succeeded.
  std::unordered_map<const walkframe*, cacheprobe> probes;
  keepsums sums;
  /// The files as the state asks them after commands ran: the run's disk.
  keepviewfiles madefiles{run, run.disk()};

  static constexpr bool setslocals = true;

  filetime_t filetime(const std::string& name) { return ::filetime(run, name, false); }
  filetime_t now() const { return run.now; }
  bool predicts() const { return runsnothing(to); }
  static filetime_t recorded(const target* t) { return t->time; }
  static void record(target* t, filetime_t time) { t->time = time; }

  /// The sink runs what it is handed (a run, -t); -n and -q run nothing.
  bool runs() const { return to == sink::run || to == sink::touch; }

  /// The state marks a target whose commands run as being made until they
  /// have succeeded, so that however they end otherwise (a failure, -k, an
  /// interrupt, a fatal error, a kill) the next run makes it again.
  /// .DEFAULT's commands run whenever they are reached: their targets are
  /// not kept. The state that keeps the target once its commands have
  /// succeeded, with what it keeps in `kept`; null when none does.
  keepstate* beginkeeping(const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                          keptjob& kept) {
    keepstate* keep = !runs() || cmds.empty() ? nullptr : run.keep.get();
    if (keep == nullptr) return nullptr;
    kept.before = keep->duration(f.name);
    /// A job is marked when it starts (jobbegun): one that waits for a
    /// place while the run is killed is not made again for that.
    if (jobs == nullptr || how == commandsof::fallback) keep->begin(f.name);
    if (how == commandsof::fallback) return nullptr;
    kept.lines = sums.sum(run, f, cmds, how);
    kept.deps = keepdependencies(f, how);
    kept.started = host::monotonicns();
    return keep;
  }

  /// Defines the target's local macros for commands of `how`.
  void definelocals(const walkframe& f, commandsof how) {
    switch (how) {
      case commandsof::own:
        setlocals(run, "", "", f.name);
        break;
      case commandsof::suffix:
        setlocals(run, std::string(f.stem()), f.src(), f.name);
        break;
      case commandsof::fallback:
        setlocals(run, std::string(f.stem()), "", f.name);
        break;
    }
  }

  /// Runs the commands here and now (or, under -n and -q, shows or counts
  /// them); a target kept by `keep` is recorded when they succeed.
  int runhere(walkframe& f, const std::vector<command*>& cmds, keepstate* keep,
              const keptjob& kept, const cacheprobe& probe) {
    commandreports reports;
    commandreports* reported = keep != nullptr ? &reports : nullptr;
    int rc = run.runner != nullptr ? run.runner(run, cmds, &f.name, reported)
                                   : runcommands(run, cmds, &f.name, reported);
    /// A command that ran may have changed any file. Under -n and -q none
    /// ran (a nested run forgets the answers itself when it returns), so
    /// each file is asked about once.
    if (runs()) run.disk().invalidate();
    if (keep != nullptr && rc == 0) {
      keeprecord(*keep, f.name, kept.lines, kept.deps, reports, host::monotonicns() - kept.started,
                 madefiles);
      cachestoreresult(run, probe, reports);
    }
    return rc;
  }

  int commands(walkframe& f, const std::vector<command*>& cmds, commandsof how) {
    /// -t touches instead of running a rule's or a suffix rule's commands;
    /// .DEFAULT's commands run.
    if (to == sink::touch && how != commandsof::fallback) {
      touchfile(run, f.name);
      return 0;
    }
    keptjob kept;
    keepstate* keep = beginkeeping(f, cmds, how, kept);
    definelocals(f, how);
    /// The result cache puts the files of a target in place instead of
    /// running its commands (-n says which it would); -q answers as a run.
    cacheprobe probe;
    if (run.cache != nullptr && (keep != nullptr || to == sink::show)) {
      commandreports restored;
      const bool show = to == sink::show;
      if (cachelookup(run, f, cmds, how, show, probe, restored) == cacheanswer::hit) {
        if (!show) {
          run.disk().invalidate();
          /// Its commands did not run: it keeps how long they took before.
          keeprecord(*keep, f.name, kept.lines, kept.deps, restored,
                     kept.before >= 0 ? kept.before : host::monotonicns() - kept.started, madefiles);
          run.status->targetcached(f.name);
        }
        return 0;
      }
    }
    if (jobs == nullptr || cmds.empty() || !runs()) return runhere(f, cmds, keep, kept, probe);
    jobs->submit(&f, f.name, cmds, run.localsnow->flattened(), keep != nullptr);
    if (keep != nullptr) jobsums[&f] = std::move(kept);
    if (probe.usable) probes[&f] = std::move(probe);
    return PENDING;
  }

  /// The commands of a job start: the state marks its target as being made.
  void jobbegun(const job& j) {
    if (run.keep != nullptr && jobsums.count(j.owner) != 0) run.keep->begin(j.seq.target());
  }

  /// The commands of a job have ended: a target that succeeded is kept.
  void jobended(const job& j) {
    auto it = jobsums.find(j.owner);
    if (it == jobsums.end()) return;
    if (j.result == 0 && run.keep != nullptr) {
      const keptjob& k = it->second;
      const std::int64_t started = j.started != 0 ? j.started : k.started;
      keeprecord(*run.keep, j.seq.target(), k.lines, k.deps, j.reports, host::monotonicns() - started,
                 madefiles);
    }
    jobsums.erase(it);
    if (auto p = probes.find(j.owner); p != probes.end()) {
      if (j.result == 0) cachestoreresult(run, p->second, j.reports);
      probes.erase(p);
    }
  }

  void deplocals(const std::string& newer, const std::string& all) {
    setdeplocals(run, run.locals, newer, all);
  }

  const keepstate* kept() const { return run.keep.get(); }
  bool always() const { return run.opts.always; }
  /// What the state remembers may overrule the times: -d says why.
  bool outofdate(const walkframe& f, const std::vector<command*>& cmds, commandsof how, bool bytimes,
                 diskinterface& times, keptas kept) {
    if (run.keep == nullptr) return bytimes;
    /// Made under -n or -q: a run would have kept it anew (up to date
    /// unless something it is made from was made after it), or forgotten
    /// it.
    if (kept != keptas::is) {
      if (kept == keptas::forgotten && run.opts.debug >= 1) {
        keepverdict v;
        v.reason = keepverdict::unknown;
        run.status->sayline(keepreason(f.name, v).c_str());
      }
      return kept != keptas::anew;
    }
    /// A dependency without a file (a name made without one) goes by its
    /// time, as without the state.
    bool newermissing = false;
    /// A record at the run's start stands for a name without a file, or
    /// one named by -W, not for its file's time: then the files are asked.
    bool recordedtimes = !predicts();
    if (f.r != nullptr)
      for (const target* d : f.r->deps) {
        if (d->time > f.ttime && run.disk().stat(d->name) == NOTIME) newermissing = true;
        if (d->time == run.now) recordedtimes = false;
      }
    keepviewfiles files(run, times, predicts());
    /// The walk has just defined $? and $! for the target's own rule.
    return keepoutofdate(run, f, cmds, how, bytimes, newermissing, sums, how == commandsof::own,
                         files, to == sink::run, run.opts.debug, recordedtimes);
  }
  int debug() const { return run.opts.debug; }
  void showcompare(const std::string& name, filetime_t t1, const std::string& other,
                   filetime_t t2) {
    ::showcompare(run, name, t1, other, t2);
  }
  [[noreturn]] void fatal(const std::string& text) { fatalerror(run, 1, text); }
  void prefetch(const std::string& name) { run.disk().prefetch(name); }

  static void reached(walkframe&) {}
  static void examined(walkframe&) {}
  static void ruled(walkframe&) {}
  static void ownrule(walkframe&) {}
  static void edge(walkframe&, const target*) {}
  static void foundsource(walkframe&) {}
  void settled(walkframe& f) {
    if (jobs != nullptr) run.status->targetsettled(f.name);
  }
};

}  // namespace

void setcommandrunner(enginerun& run, commandrunner runner) { run.runner = runner; }
void setcommandtimes(enginerun& run, const commandtimes* known) { run.knowntimes = known; }

int maketarget(enginerun& run, const std::string& name, bool required) {
  enginepolicy policy(run, sinkof(run.opts));
  return walk<enginepolicy>(policy).call(name, required);
}

std::size_t makegoals(enginerun& run, const std::vector<std::string>& goals) {
  enginepolicy policy(run, sinkof(run.opts));
  const int places = jobplaces(run);
  /// A test's times, else how long the commands took last time (.KEEPSTATE).
  std::optional<keptdurations> lasttimes;
  if (run.knowntimes == nullptr && run.keep != nullptr) lasttimes.emplace(*run.keep);
  const commandtimes* known = run.knowntimes != nullptr ? run.knowntimes
                              : lasttimes               ? &*lasttimes
                                                        : nullptr;
  /// The outermost run's timeline marks the build's critical path.
  tracer* trace = run.level == 0 ? run.trace : nullptr;
  if (places <= 1) {
    std::unique_ptr<buildranks> ranks;
    if (trace != nullptr) {
      /// Planned before the walk deals with anything.
      ranks = std::make_unique<buildranks>(run, goals, known);
      ranks->ahead();
    }
    walk<enginepolicy> w(policy);
    for (const std::string& goal : goals) w.call(goal, true);
    if (ranks != nullptr) ranks->tracecritical(*trace);
    return w.handed();
  }
  /// Of the targets ready to run, the one with the longest way to the
  /// goals starts first (planned when the first target is handed on).
  buildranks ranks(run, goals, known);
  auto table = std::make_unique<jobtable>(run, places);
  jobtable& jobs = *table;
  /// The run's way out drains the table, which outlives the walk.
  run.jobs = std::move(table);
  policy.jobs = &jobs;
  walk<enginepolicy> w(policy);
  jobs.begun = [&policy](job& j) { policy.jobbegun(j); };
  jobs.done = [&w, &policy](job& j) {
    policy.jobended(j);
    w.commandsdone(*j.owner, j.result);
  };
  jobs.rank = [&ranks](const std::string& target) { return ranks.rank(target); };
  run.status->buildstarted(run.opts.silent, run.level > 0, [&ranks] {
    std::vector<std::string> names;
    for (const plannode& n : ranks.ahead().nodes)
      if (n.runs) names.push_back(n.name);
    return names;
  });
  for (const std::string& goal : goals) {
    w.call(goal, true);
    w.runready();
  }
  for (;;) {
    w.runready();
    if (jobs.busy()) {
      jobs.step();
    } else if (!w.release()) {
      break;
    }
  }
  /// A command failed that ends the run: the others have finished.
  if (jobs.stopping()) stoprun(1);
  if (trace != nullptr) ranks.tracecritical(*trace);
  run.jobs.reset();
  run.status->buildended();
  return w.handed();
}

void setdirfile(readrun& run, const std::string& x, const std::string& value) {
  setmacro(run, x + "F", std::string(filepart(value)), 0);
  setmacro(run, x + "D", std::string(dirpart(value)), 0);
}

void setlocals(readrun& run, const std::string& stem, const std::string& source,
               const std::string& name) {
  setlocalparts(run, run.locals, stemslot, stem);
  setlocalparts(run, run.locals, sourceslot, source);
  setlocalparts(run, run.locals, nameslot, name);
}

void setfilelist(readrun& run, const std::string& x, const std::string& list) {
  setmacro(run, x + "F", filesof(list), 0);
}

void showcompare(makerun& run, const std::string& name, filetime_t t1, const std::string& other,
                 filetime_t t2) {
  run.status->sayline(std::string(name.c_str()) + " (" + timetext(t1).c_str() + ") " +
                      (t2 > t1 ? "older" : "newer") + " than " + other.c_str() + " (" +
                      timetext(t2).c_str() + ")");
}

void touchfile(makerun& run, const std::string& name) {
  run.status->sayline(std::string("touch ") + name.c_str());
  int err = run.disk().touch(name);
  if (err == ENOENT) err = run.disk().createempty(name);
  if (err == 0) return;
  run.status->tell("touch: " + host::errortext(err) + "\n");
  stoprun(1);
}

filetime_t filetime(const makerun& run, const std::string& name, bool missingnow) {
  if (interrupted) stoprun(1);
  filetime_t t = run.disk().stat(name);
  if (t != NOTIME) return t;
  return missingnow ? run.now : NOTIME;
}
