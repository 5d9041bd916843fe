// The job table of a parallel build.
#include "jobs.h"

#include <algorithm>
#include <cstdio>

#include "disk.h"
#include "make.h"
#include "progress.h"
#include "state.h"
#include "token.h"

namespace {

/// The platform layer's process starter.
struct hostjobstarter : jobstarter {
  bool start(const std::vector<std::string>& argv, const host::childstreams& streams, int& pid,
             int& err) override {
    host::child c;
    if (!host::startprogram(argv, streams, c, err)) return false;
    pid = c.pid;
    return true;
  }
  bool wait(int& pid, host::childstatus& status) override {
    host::child c;
    if (!host::waitanychild(c, status)) return false;
    pid = c.pid;
    return true;
  }
};

hostjobstarter hoststarter;
jobstarter* starting = &hoststarter;

/// The local macros, in the order setlocals and the engine define them.
const char* const localnames[] = {"*", "*F", "*D", "<", "<F", "<D", "@", "@F",
                                  "@D", "?", "?F", "!", "!F"};

}  // namespace

jobstarter& jobstarting() { return *starting; }
void setjobstarter(jobstarter* s) { starting = s != nullptr ? s : &hoststarter; }

localmacros takelocals() {
  localmacros locals;
  locals.reserve(std::size(localnames));
  for (const char* name : localnames) {
    localmacro m;
    m.name = name;
    m.hasvalue = macrovalue(name, m.value);
    locals.push_back(std::move(m));
  }
  return locals;
}

void putlocals(const localmacros& locals) {
  for (const localmacro& m : locals) {
    /// A local macro that had no value yet when the job was made has none
    /// for its commands either, whatever other targets defined since.
    if (m.hasvalue) {
      setmacro(m.name, m.value, 0);
    } else if (macro* now = lookupmacro(m.name, 0); now->hasvalue && now->fixed == 0 &&
                                                     now->level == level) {
      now->hasvalue = false;
      now->value.clear();
    }
  }
}

job::~job() {
  host::closefile(out);
  if (err != out) host::closefile(err);
  if (!cmdfilename.empty()) host::remove(cmdfilename);
}

jobtable::jobtable(int places, jobstarter& starter) : places(places), starter(starter) {
  if (!host::getenv("TMPDIR", capturedir) || capturedir.empty()) capturedir = "/tmp";
  /// One file keeps the order of what a command writes to both streams
  /// when they go to one place anyway (a terminal, a log, -w).
  onefile = host::samefile(1, 2);
  devnull = host::nullinput();
  /// Two files for each target that runs, and room for what else is open.
  host::morefiles(2 * places + 64);
}

jobtable::~jobtable() = default;

void jobtable::submit(std::unique_ptr<job> j) { queue.push_back(std::move(j)); }

bool jobtable::busy() const { return !running.empty() || (!stop && !queue.empty()); }

job* jobtable::findpid(int pid) {
  for (const std::unique_ptr<job>& j : running)
    if (j->pid == pid) return j.get();
  return nullptr;
}

std::unique_ptr<job> jobtable::takeout(job& j) {
  auto it = std::find_if(running.begin(), running.end(),
                         [&](const std::unique_ptr<job>& p) { return p.get() == &j; });
  std::unique_ptr<job> owned = std::move(*it);
  running.erase(it);
  return owned;
}

bool jobtable::commandruns() const {
  return std::any_of(running.begin(), running.end(),
                     [](const std::unique_ptr<job>& j) { return j->pid != 0; });
}

void jobtable::write(job& j, const std::string& text) {
  if (j.out >= 0) {
    host::appendto(j.out, text);
  } else {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }
}

void jobtable::step() {
  if (stop) queue.clear();
  auto waitsalone = [this]() -> job* {
    for (const std::unique_ptr<job>& j : running)
      if (j->waitsalone) return j.get();
    return nullptr;
  };
  /// A nested make runs once nothing else runs; meanwhile no target starts.
  if (job* alone = waitsalone()) {
    if (!commandruns()) {
      advance(*alone);
      return;
    }
  } else {
    bool started = false;
    while (!stop && !queue.empty() && static_cast<int>(running.size()) < places && !waitsalone()) {
      running.push_back(std::move(queue.front()));
      queue.pop_front();
      begin(*running.back());
      started = true;
    }
    if (started) return;
  }
  if (!commandruns()) return;
  progressshow();
  int pid = 0;
  host::childstatus st;
  if (!starter.wait(pid, st)) return;
  if (job* j = findpid(pid)) complete(*j, st);
}

void jobtable::begin(job& j) {
  progressbegun(j.target);
  j.out = host::anonymousfile(capturedir);
  j.err = onefile ? j.out : host::anonymousfile(capturedir);
  /// Without a place to collect its output the job writes where it would
  /// in a serial run: nothing is lost, only the blocks may mix.
  if (j.out < 0 || j.err < 0) {
    host::closefile(j.out);
    if (j.err != j.out) host::closefile(j.err);
    j.out = j.err = -1;
  }
  advance(j);
}

void jobtable::advance(job& j) {
  const std::vector<command*>& cmds = *j.cmds;
  while (j.cursor < cmds.size() && cmds[j.cursor] != nullptr) {
    readycommand& rc = j.running;
    if (!j.waitsalone) {
      putlocals(j.locals);
      makeready(cmds, j.cursor, rc);
      if (echoes(rc.cmd)) write(j, rc.line + "\n");
      if (rc.words.empty()) {
        ++j.cursor;
        continue;
      }
      if (rc.nested()) {
        j.waitsalone = true;
        return;
      }
    }
    if (rc.nested()) {
      /// Nothing else runs now: what the target wrote so far comes first,
      /// then the nested run writes as it goes.
      j.waitsalone = false;
      writeout(j);
      nestedmake(rc.words);
      rc.files.removeall();
      ++j.cursor;
      continue;
    }

    chooseshell(rc);
    std::vector<std::string> argv;
    if (rc.cmd->useshell) {
      argv = {"/bin/sh", "-c", rc.line};
    } else if (cmdfileneeded(rc.words)) {
      write(j, cmdfilenotice());
      argv = writecmdfile(rc.words, j.cmdfilename);
    } else {
      argv = programargs(rc.words);
    }
    host::childstreams streams;
    streams.in = devnull;
    streams.out = j.out;
    streams.err = j.err;
    int pid = 0, err = 0;
    if (starter.start(argv, streams, pid, err)) {
      j.pid = pid;
      return;
    }
    host::childstatus st;
    st.started = false;
    st.status = -1;
    st.err = err;
    complete(j, st);
    return;
  }
  finish(j);
}

bool jobtable::conclude(job& j, const host::childstatus& st) {
  j.pid = 0;
  /// The command may have made, changed or removed any file.
  disk().invalidate();
  j.running.files.removeall();
  if (!j.cmdfilename.empty()) {
    host::remove(j.cmdfilename);
    j.cmdfilename.clear();
  }
  const int status = st.started ? st.status : -1;
  if (status == 0) return false;
  for (std::string& text : failuretexts(status, st.err, j.running))
    j.messages.push_back(std::move(text));
  std::string removed = removetargetfile(j.target);
  if (!removed.empty()) j.messages.push_back(std::move(removed));
  return true;
}

void jobtable::complete(job& j, const host::childstatus& st) {
  if (conclude(j, st)) {
    /// The interrupt is acted on now; the way out writes every block.
    if (interrupted) quit(1);
    switch (judge(j.running.cmd)) {
      case verdict::abandon:
        j.result = 1;
        finish(j);
        return;
      case verdict::fail: {
        stop = true;
        writeout(j);
        progressended();
        takeout(j);
        return;
      }
      case verdict::goon:
        break;
    }
  }
  ++j.cursor;
  advance(j);
}

void jobtable::writeout(job& j) {
  progresshide();
  int last = -1;
  if (j.out >= 0) {
    std::fflush(stdout);
    std::fflush(stderr);
    last = host::copyout(j.out, stdout);
    host::emptyfile(j.out);
    if (j.err != j.out) {
      host::copyout(j.err, stderr);
      host::emptyfile(j.err);
    }
  }
  for (const std::string& m : j.messages) error(0, m);
  /// Messages to the same place end the block's last line.
  if (onefile && !j.messages.empty()) last = '\n';
  progresswrote(last);
  j.messages.clear();
}

void jobtable::finish(job& j) {
  writeout(j);
  progressended();
  std::unique_ptr<job> owned = takeout(j);
  if (!stop && done) done(*owned);
}

void jobtable::drain() {
  if (draining) return;
  draining = true;
  stop = true;
  queue.clear();
  while (commandruns()) {
    int pid = 0;
    host::childstatus st;
    if (!starter.wait(pid, st)) break;
    if (job* j = findpid(pid)) conclude(*j, st);
  }
  for (const std::unique_ptr<job>& j : running) writeout(*j);
  running.clear();
}

int jobplaces() {
  if (mk.opts.dryrun || mk.opts.question || mk.opts.touch) return 1;
  return mk.opts.jobs;
}
