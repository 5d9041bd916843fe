// The commands of one target, run one after another.
#include "sequence.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "disk.h"
#include "locals.h"
#include "buildstatus.h"
#include "nestedcopy.h"
#include "slots.h"
#include "catpath.h"
#include "state.h"
#include "tempname.h"
#include "messages.h"
#include "trace.h"

namespace {

/// A new, empty report file in the directory for temporary files, by an
/// absolute name, so that a command that changes its directory still
/// finds it; empty when none can be made (said once in the program).
std::string newreportfile(commandrun& run) {
  std::string dir = tempdir();
  if (dir.empty() || dir[0] != host::pathsep) {
    const std::string here = host::getcwd();
    dir = dir.empty() ? here : catpath(here, dir);
  }
  std::string name;
  int err = 0;
  if (std::FILE* f = createtempfile(dir, "mk", ".tmp", name, err)) {
    std::fclose(f);
    return name;
  }
  bool& said = run.programwide.reportfilewarned;
  if (!said) warning(run, "cannot create report file in " + dir + ": " + host::errortext(err));
  said = true;
  return std::string();
}


}  // namespace

cmdsequence::cmdsequence(commandrun& run, const std::string* target,
                         const std::vector<command*>& cmds, const mode& how, localscope locals,
                         bool putback, commandreports* reports)
    : run(run),
      name(target != nullptr ? *target : std::string()),
      hasname(target != nullptr),
      cmds(cmds),
      how(how),
      locals(std::move(locals)),
      putback(putback),
      reports(reports) {}

bool cmdsequence::collectoutput() {
  if (!how.collect || out >= 0) return true;
  out = host::anonymousfile(how.dir);
  err = how.onefile ? out : host::anonymousfile(how.dir);
  if (out >= 0 && err >= 0) return true;
  host::closefile(out);
  if (err != out) host::closefile(err);
  out = err = -1;
  return false;
}

cmdsequence::~cmdsequence() {
  host::closefile(out);
  if (err != out) host::closefile(err);
  if (!cmdfilename.empty()) removetempfile(cmdfilename);
  if (!reportname.empty()) removetempfile(reportname);
}

void cmdsequence::say(const std::string& text) {
  if (out >= 0) {
    host::appendto(out, text);
  } else {
    /// Standard output is flushed before a program starts and before a
    /// message is written, which keeps every line in its place.
    run.status->say(text.c_str());
  }
}

void cmdsequence::sayline(const std::string& line) {
  if (out >= 0) {
    host::appendto(out, line + "\n");
  } else {
    /// Straight out, the line is not copied to add its end.
    run.status->sayline(line.c_str());
  }
}

void cmdsequence::report(std::string text) {
  if (how.collect) {
    messages.push_back(std::move(text));
  } else {
    error(run, 0, text);
  }
}

cmdsequence::state cmdsequence::advance(jobstarter& starter) {
  while (cursor < cmds.size() && cmds[cursor] != nullptr) {
    readycommand& rc = running;
    if (!waitsalone) {
      if (putback) run.locals = locals;
      /// The report file is there before the line is expanded, so that
      /// $(MK392_DEPFILE) can name it.
      if (reports != nullptr && !runsnothing(sinkof(run.opts))) openreport();
      {
        reportmacro named(run, reportname);
        makeready(run, cmds, cursor, rc);
      }
      if (echoes(run, rc.cmd)) sayline(rc.line);
      if (rc.words.empty()) {
        dropreport();
        ++cursor;
        continue;
      }
      /// A nested run reports nothing of its own.
      if (rc.nested(run)) dropreport();
      if (rc.nested(run) && how.collect) {
        if (startcopy(starter)) return state::running;
        waitsalone = true;
        return state::alone;
      }
    }
    if (rc.nested(run)) {
      runnested();
      continue;
    }
    if (runsnothing(sinkof(run.opts))) {
      ++cursor;
      continue;
    }
    host::childstatus failed;
    if (startcommand(starter, failed)) return state::running;
    state end;
    if (!goeson(failed, end)) return end;
  }
  return state::ended;
}

void cmdsequence::runnested() {
  /// Nothing else runs now: what the target wrote so far comes first, then
  /// the nested run writes as it goes.
  waitsalone = false;
  if (how.collect) flush();
  if (run.trace != nullptr) began = run.trace->now();
  try {
    nestedmake(run, running.words);
  } catch (const runstop&) {
    /// The nested run has ended the program after its own way out: this
    /// target is half-made too, and its command ran until then.
    traced();
    removeown();
    throw;
  }
  traced();
  running.files.removeall();
  ++cursor;
}

void cmdsequence::traced() {
  if (run.trace == nullptr || began < 0) return;
  run.trace->command(name, running.line, slot, began, run.trace->now());
  began = -1;
}

bool cmdsequence::startcommand(jobstarter& starter, host::childstatus& failed) {
  readycommand& rc = running;
  chooseshell(run, rc);
  /// Straight out, a half-made target is removed on the way out of the run
  /// too; collected, the job table's way out sees to its targets.
  if (!how.collect) {
    if (hasname) {
      run.curtarget = name;
    } else {
      run.curtarget.reset();
    }
  }
  std::vector<std::string> argv;
  if (rc.cmd->useshell) {
    argv = {"/bin/sh", "-c", rc.line};
  } else if (cmdfileneeded(run, rc.words)) {
    say(cmdfilenotice());
    argv = writecmdfile(run, rc.words, cmdfilename);
  } else {
    argv = programargs(rc.words);
  }
  host::childstreams streams;
  streams.in = how.in;
  streams.out = out;
  streams.err = err;
  int pid = 0, starterr = 0;
  bool started;
  {
    slotsforstart slots(run, rc);
    started = start(starter, argv, streams, pid, starterr);
  }
  if (started) {
    child = pid;
    if (run.trace != nullptr) began = run.trace->now();
    return true;
  }
  failed = host::childstatus{};
  failed.started = false;
  failed.status = -1;
  failed.err = starterr;
  return false;
}

cmdsequence::state cmdsequence::completed(jobstarter& starter, const host::childstatus& st) {
  state end;
  if (copy != nullptr ? !copyended(st, end) : !goeson(st, end)) return end;
  return advance(starter);
}

void cmdsequence::concluded(const host::childstatus& st) {
  if (copy == nullptr || endcopy(st) == nestedcopy::outcome::broke) conclude(st);
}

// ---- A nested make in a copy of the program ---------------------------------

bool cmdsequence::startcopy(jobstarter& starter) {
  /// Without a jobserver the copy could not share the outer run's slots.
  if (out < 0 || run.pool == nullptr) return false;
  auto c = std::make_unique<nestedcopy>(run);
  int pid = 0;
  if (!c->start(starter, running.words, out, err, pid)) return false;
  copy = std::move(c);
  child = pid;
  if (run.trace != nullptr) began = run.trace->now();
  return true;
}

nestedcopy::outcome::kind cmdsequence::endcopy(const host::childstatus& st) {
  const nestedcopy::outcome o = copy->finish(st);
  copy.reset();
  traced();
  /// A copy that died is a command that failed: conclude() reports it.
  if (o.how == nestedcopy::outcome::broke) return o.how;
  child = 0;
  /// The nested run may have made, changed or removed any file.
  run.disk().invalidate();
  running.files.removeall();
  if (o.how == nestedcopy::outcome::stopped) {
    /// As after the nested run in this process: the outer target is
    /// half-made too, and the run ends as the nested run's way out says.
    removeown();
    copystop = o.stop;
    hascopystop = true;
  }
  return o.how;
}

bool cmdsequence::copyended(const host::childstatus& st, state& end) {
  switch (endcopy(st)) {
    case nestedcopy::outcome::ended:
      ++cursor;
      return true;
    case nestedcopy::outcome::stopped:
      end = state::stopped;
      return false;
    case nestedcopy::outcome::broke:
      break;
  }
  return goeson(st, end);
}

int cmdsequence::relayfd() const { return copy != nullptr ? copy->relayfd() : -1; }

void cmdsequence::readrelay() {
  if (copy != nullptr) copy->read();
}

bool cmdsequence::conclude(const host::childstatus& st) {
  traced();
  child = 0;
  /// The command may have made, changed or removed any file.
  run.disk().invalidate();
  running.files.removeall();
  if (!cmdfilename.empty()) {
    removetempfile(cmdfilename);
    cmdfilename.clear();
  }
  takereport();
  const int status = st.started ? st.status : -1;
  if (status != 0) {
    for (std::string& text : failuretexts(run, status, st.err, running)) report(std::move(text));
    removeown();
  }
  if (!how.collect) run.curtarget.reset();
  return status != 0;
}

bool cmdsequence::goeson(const host::childstatus& st, state& end) {
  if (conclude(st)) {
    /// The interrupt is acted on now; the way out writes every block.
    if (interrupted) stoprun(1);
    switch (judge(run, running.cmd)) {
      case verdict::abandon:
        abandoned = true;
        end = state::ended;
        return false;
      case verdict::fail:
        end = state::failed;
        return false;
      case verdict::goon:
        break;
    }
  }
  ++cursor;
  return true;
}

void cmdsequence::openreport() {
  if (!reportname.empty()) return;
  reportname = newreportfile(run);
  if (reportname.empty()) reports->lost = true;
}

void cmdsequence::dropreport() {
  if (reportname.empty()) return;
  host::remove(reportname);
  /// The line may have handed its name on (a nested run's macro).
  run.endedreports.push_back(std::move(reportname));
  reportname.clear();
}

bool cmdsequence::start(jobstarter& starter, const std::vector<std::string>& argv,
                        const host::childstreams& streams, int& pid, int& starterr) {
  if (reports == nullptr) return starter.start(argv, streams, pid, starterr);
  std::string before;
  const bool had = host::getenv(reportvariable, before);
  /// Without a file of its own the command reports nowhere, not into a
  /// file named in mk392's own environment.
  if (reportname.empty()) {
    host::unsetenv(reportvariable);
  } else {
    host::setenv(reportvariable, reportname);
  }
  const bool started = starter.start(argv, streams, pid, starterr);
  if (had) {
    host::setenv(reportvariable, before);
  } else {
    host::unsetenv(reportvariable);
  }
  return started;
}

void cmdsequence::takereport() {
  if (reportname.empty()) return;
  int err = 0;
  const host::regularread got = reports->files.read(reportname, err);
  switch (got) {
    case host::regularread::done:
      host::remove(reportname);
      break;
    case host::regularread::missing:
      break;
    case host::regularread::other:
    case host::regularread::toolarge: {
      /// What the command put in its place is not read, never waited for,
      /// and goes.
      reports->lost = true;
      const std::string what = "report file " + reportname +
                               (got == host::regularread::other ? " is no regular file"
                                                                : " is larger than " +
                                                                      std::to_string(reportlimit >> 20) +
                                                                      " MiB");
      if (host::removeentry(reportname)) {
        warning(run, what + ": removed");
      } else {
        warning(run, what + " and cannot be removed: " + host::errortext(errno));
      }
      break;
    }
    case host::regularread::failed:
      reports->lost = true;
      warning(run, "cannot read report file " + reportname + ": " + host::errortext(err));
      host::remove(reportname);
      break;
  }
  /// A process the command left behind may still write to it.
  run.endedreports.push_back(std::move(reportname));
  reportname.clear();
}

void cmdsequence::removeown() {
  if (!hasname) return;
  std::string removed = removetargetfile(run, name);
  if (!removed.empty()) report(std::move(removed));
}

void cmdsequence::flush() {
  if (out >= 0) {
    run.status->sayfile(out);
    host::emptyfile(out);
    if (err != out) {
      run.status->tellfile(err);
      host::emptyfile(err);
    }
  }
  for (const std::string& m : messages) error(run, 0, m);
  /// Messages to the same place end the block's last line.
  if (how.onefile && !messages.empty()) run.status->wrote('\n');
  messages.clear();
}

void removelatereports(commandrun& run) {
  for (const std::string& name : run.endedreports) {
    host::removeentry(name);
    host::unmarktemp(name);
  }
  run.endedreports.clear();
  run.endedreports.shrink_to_fit();
}

// ---- A serial run ------------------------------------------------------------

int runcommands(commandrun& run, const std::vector<command*>& cmds, const std::string* targetname,
                commandreports* reports) {
  if (cmds.empty() || sinkof(run.opts) == sink::answer) return 0;
  jobstarter& starter = *run.starter;
  cmdsequence seq(run, targetname, cmds, cmdsequence::mode{}, {}, false, reports);
  for (cmdsequence::state s = seq.advance(starter);;) {
    switch (s) {
      case cmdsequence::state::running: {
        int pid = 0;
        host::childstatus st;
        if (!starter.wait(pid, st)) {
          st = host::childstatus{};
          st.started = true;
          st.status = -1;
        }
        s = seq.completed(starter, st);
        break;
      }
      case cmdsequence::state::failed:
        stoprun(1);
      case cmdsequence::state::stopped:
        throw seq.stop();
      case cmdsequence::state::alone:
      case cmdsequence::state::ended:
        return seq.result();
    }
  }
}
