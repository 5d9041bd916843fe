// The state of a run's builds: loading, deciding, recording, saving.
#include "keeprun.h"

#include <cstdint>
#include <cstdio>

#include "buildstatus.h"
#include "dosname.h"
#include "enginerun.h"
#include "locals.h"
#include "host.h"
#include "sequence.h"
#include "state.h"
#include "timetext.h"
#include "messages.h"
#include "macros.h"

linesum keepsums::sum(readrun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                      bool asdecided) {
  const std::string_view stemvalue = how == commandsof::own ? std::string_view() : f.stem();
  const std::string_view sourcevalue =
      how == commandsof::suffix ? std::string_view(f.src()) : std::string_view();
  /// As the engine defines them before the commands run, in a scope of
  /// the sum's own: the run's local macros stay as they are.
  localscope& l = scope;
  const unsigned uses = usesof(cmds);
  const auto group = [uses](localslot first, int count) {
    return (uses & (((1u << count) - 1) << first)) != 0;
  };
  /// A macro no line can reach keeps whatever it held: nothing reads it.
  const bool deplocals = group(newerslot, 2) || group(allslot, 2);
  if (deplocals)
    for (localslot s : {newerslot, newerfilesslot, allslot, allfilesslot}) l.clear(s);
  if (group(stemslot, 3)) setlocalparts(run, l, stemslot, stemvalue);
  if (group(sourceslot, 3)) setlocalparts(run, l, sourceslot, sourcevalue);
  if (group(nameslot, 3)) setlocalparts(run, l, nameslot, f.name);
  if (deplocals && f.r != nullptr && !asdecided) {
    all.clear();
    allfiles.clear();
    for (const target* d : f.r->deps) {
      all += d->name;
      all += ' ';
      allfiles += filepart(d->name);
      allfiles += ' ';
    }
    setlocal(run, l, newerslot, std::string_view());
    setlocal(run, l, newerfilesslot, std::string_view());
    setlocal(run, l, allslot, all);
    setlocal(run, l, allfilesslot, allfiles);
  }
  usinglocals in(run, l);
  linesum total;
  for (const command* c : cmds) {
    line.clear();
    expandappend(run, line, c->text);
    total.add(line);
  }
  return total;
}

unsigned keepsums::usesof(const std::vector<command*>& cmds) {
  if (cmds.size() == usedby.size()) {
    bool same = true;
    for (std::size_t i = 0; same && i < cmds.size(); ++i)
      same = usedby[i].c == cmds[i] && usedby[i].at == cmds[i]->text.data() &&
             usedby[i].size == cmds[i]->text.size();
    if (same) return uses;
  }
  usedby.clear();
  uses = 0;
  for (const command* c : cmds) {
    usedby.push_back({c, c->text.data(), c->text.size()});
    uses |= localuses(c->text);
  }
  return uses;
}

// ---- The state of the run -----------------------------------------------------

namespace {

/// Keeps each record the state holds with the run's target record of its
/// name, where the walk finds it.
void attachkept(enginerun& run) {
  /// In the order of the index's places, which the load worked out.
  run.keep->eachrecordinorder([&run](std::string_view name, std::size_t hash, const keptrecord* r) {
    if (target* t = run.records.targetindex.find(name, hash)) t->kept = r;
  });
  run.keptattached = run.keep->added();
}

}  // namespace

keepviewfiles::keepviewfiles(const makerun& run, diskinterface& view, bool predicted)
    : run(run), view(view), predicted(predicted && &view != &run.disk()) {}

host::filestatus keepviewfiles::status(const std::string& name) {
  /// The time the walk asks for too, from the disk's cache: a null build
  /// asks each file once. The size comes with the bytes.
  const filetime_t t = view.stat(name);
  host::filestatus st;
  st.exists = t != NOTIME;
  st.time = st.exists ? t : 0;
  return st;
}

bool keepviewfiles::hash(const std::string& name, host::filestatus& status, contenthash& hash) {
  if (!run.disk().readbytes(name, bytes, status)) return false;
  hash = hashbytes(bytes.data(), bytes.size());
  return true;
}

namespace {

/// A reported name that a makefile's name would read otherwise.
bool dosreading(const std::string& name) {
  return host::pathsep != '\\' && name.find('\\') != std::string::npos;
}

}  // namespace

host::filestatus keepviewfiles::reportedstatus(const std::string& name) {
  if (!dosreading(name)) return status(name);
  const filetime_t t = host::mtime(name);
  host::filestatus st;
  st.exists = t != NOTIME;
  st.time = st.exists ? t : 0;
  return st;
}

bool keepviewfiles::reportedhash(const std::string& name, host::filestatus& status,
                                 contenthash& hash) {
  if (!dosreading(name)) return this->hash(name, status, hash);
  bytes.clear();
  if (!host::readpieces(
          name.c_str(),
          [](void* ctx, const char* piece, std::size_t size) {
            static_cast<std::string*>(ctx)->append(piece, size);
          },
          &bytes, status))
    return false;
  hash = hashbytes(bytes.data(), bytes.size());
  return true;
}

bool keepviewfiles::remade(const std::string& name) {
  return predicted && view.stat(name) != run.disk().stat(name);
}

bool keepviewfiles::remadeseen(const std::string& name, const host::filestatus& seen) {
  return predicted && (seen.exists ? seen.time : NOTIME) != run.disk().stat(name);
}

void startkeeping(enginerun& run, bool readonly) {
  std::string dir = host::getcwd();
  if (dir.empty()) {
    if (run.keeping) warning(run, "no state kept: the current directory cannot be read");
    return;
  }
  if (dir.back() != host::pathsep) dir += host::pathsep;
  const std::string path = dir + keepstatename;
  /// A nested run in the same directory adds to the state its outer run
  /// has loaded, with or without a line of its own: two copies would each
  /// miss the other's records.
  for (const enginerun* outer = run.parentrun(); outer != nullptr; outer = outer->parentrun()) {
    if (outer->keep == nullptr) continue;
    outer->keep->ready();
    if (outer->keep->path() == path) {
      run.keep = outer->keep;
      return;
    }
  }
  if (!run.keeping) return;
  auto state = std::make_shared<keepstate>();
  state->status = run.status;
  const keepstate::access how = readonly ? keepstate::access::readonly : keepstate::access::readwrite;
  if (run.level == 0) {
    /// The outermost run reads its state while it reads the times of the
    /// files it will look at.
    state->loadlater(path, how, run.records.targetindex.placecount());
  } else {
    state->load(path, how);
  }
  run.keep = std::move(state);
}

void readykeeping(enginerun& run) {
  if (run.keep == nullptr) return;
  run.keep->ready();
  attachkept(run);
}

std::vector<std::string> keepdependencies(const walkframe& f, commandsof how) {
  std::vector<std::string> deps;
  if (f.r != nullptr) {
    deps.reserve(f.r->deps.size() + 1);
    for (const target* d : f.r->deps) deps.push_back(d->name);
  }
  if (how == commandsof::suffix) deps.push_back(f.src());
  return deps;
}

bool keepoutofdate(enginerun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                   bool bytimes, bool newermissing, keepsums& sums, bool asdecided,
                   keepfiles& files, bool refresh, int debug, bool recordedtimes) {
  keepstate* state = run.keep.get();
  if (state == nullptr || how == commandsof::fallback || cmds.empty()) return bytimes;
  /// A missing target is made, whatever was kept.
  if (f.ttime == NOTIME) return true;
  /// Kept with the target record while the state holds no record it did
  /// not hold then.
  const keptrecord* r = f.t != nullptr && state->added() == run.keptattached ? static_cast<const keptrecord*>(f.t->kept)
                                                                            : state->find(f.name);
  if (r != nullptr && !r->live) r = nullptr;
  keepverdict v;
  if (r == nullptr) {
    /// Nothing to compare: the lines are not worked out.
    v.reason = keepverdict::unknown;
  } else {
    std::vector<std::string_view>& deps = sums.depnames;
    std::vector<std::int64_t>& times = sums.deptimes;
    deps.clear();
    times.clear();
    if (f.r != nullptr) {
      for (const target* d : f.r->deps) {
        deps.push_back(d->name);
        if (recordedtimes) times.push_back(d->time);
      }
    }
    if (how == commandsof::suffix) {
      deps.push_back(f.src());
      /// The source's time is the one the suffix search found it with.
      if (recordedtimes) times.push_back(f.search->srctime);
    }
    v = state->decide(r, sums.sum(run, f, cmds, how, asdecided), deps, files,
                      recordedtimes ? times.data() : nullptr);
  }
  if (v.outofdate()) {
    if (debug >= 1) {
      run.status->sayline(keepreason(f.name, v).c_str());
    }
    return true;
  }
  if (newermissing) return true;
  if (v.refresh && refresh) state->refresh(*r, files);
  return false;
}

std::string keepreason(const std::string& target, const keepverdict& v) {
  const char* kind = v.kind == keptkind::dependency ? "" : v.kind == keptkind::absent ? " (absent)" : " (reported)";
  switch (v.reason) {
    case keepverdict::unknown:
      return target + ": not in the state";
    case keepverdict::lines:
      return target + ": command lines changed";
    case keepverdict::dependencies:
      return target + ": dependencies changed";
    case keepverdict::changed:
      return target + ": " + v.file + kind + " changed";
    case keepverdict::gone:
      return target + ": " + v.file + kind + " is gone";
    case keepverdict::appeared:
      return target + ": " + v.file + kind + " exists now";
    case keepverdict::remade:
      return target + ": " + v.file + kind + " is made first";
    case keepverdict::uptodate:
      break;
  }
  return std::string();
}

void keeprecord(keepstate& state, const std::string& target, const linesum& lines,
                const std::vector<std::string>& deps, const commandreports& reports,
                std::int64_t duration, keepfiles& files) {
  if (reports.lost) return;
  std::vector<keptreport> reported;
  reported.reserve(reports.files.entries().size());
  for (const reportedfile& e : reports.files.entries()) {
    const keptkind kind = e.kind == reportkind::absent   ? keptkind::absent
                          : e.kind == reportkind::output ? keptkind::output
                                                         : keptkind::read;
    reported.push_back({e.name, kind});
  }
  state.record(target, lines, deps, reported, duration, files);
}

double keptdurations::lasttime(const std::string& target) const {
  const std::int64_t ns = state.duration(target);
  return ns < 0 ? -1 : static_cast<double>(ns) / 1e9;
}

void savekeeping(enginerun& run) {
  /// A nested run that shares its outer run's state leaves it to that run.
  if (run.keep == nullptr) return;
  run.keep->ready();
  for (const enginerun* outer = run.parentrun(); outer != nullptr; outer = outer->parentrun())
    if (outer->keep == run.keep) return;
  run.keep->save();
}

void keepstateuntilexit(enginerun& run) {
  if (run.keep == nullptr) return;
  /// What the process frees by ending: one for the process.
  static auto& kept = *new std::vector<std::shared_ptr<keepstate>>;
  kept.push_back(std::move(run.keep));
}
