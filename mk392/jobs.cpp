// The job table of a parallel build.
#include "jobs.h"

#include <algorithm>

#include "buildstatus.h"
#include "state.h"
#include "token.h"

jobtable::jobtable(int places, jobstarter& starter) : places(places), starter(starter) {
  how.collect = true;
  if (!host::getenv("TMPDIR", how.dir) || how.dir.empty()) how.dir = "/tmp";
  /// One file keeps the order of what a command writes to both streams
  /// when they go to one place anyway (a terminal, a log, -w).
  how.onefile = host::samefile(1, 2);
  how.in = host::nullinput();
  /// The files that collect the output of each target that runs, and room
  /// for what else is open meanwhile (inline files and temporary command
  /// files being written, a child's streams as it starts). No more targets
  /// start than can be collected, so blocks never mix.
  const int perjob = how.onefile ? 1 : 2;
  constexpr int spare = 8;
  const int limit = host::morefiles(perjob * places + 64);
  const int fits = (limit - host::openfiles() - spare) / perjob;
  if (fits < places) {
    const int most = fits > 1 ? fits : 1;
    warning("-j " + std::to_string(places) + ": only " + std::to_string(most) +
            " targets at a time, for want of open files");
    this->places = most;
  }
}

void jobtable::submit(walkframe* owner, const std::string& target,
                      const std::vector<command*>& cmds, localmacros locals, bool report) {
  queue.push_back(std::make_unique<job>(owner, target, cmds, how, std::move(locals), report));
}

bool jobtable::busy() const { return !running.empty() || (!stop && !queue.empty()); }

job* jobtable::findpid(int pid) {
  for (const std::unique_ptr<job>& j : running)
    if (j->seq.pid() == pid) return j.get();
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
                     [](const std::unique_ptr<job>& j) { return j->seq.pid() != 0; });
}

void jobtable::step() {
  if (stop) queue.clear();
  /// A nested make runs once nothing else runs; meanwhile no target starts.
  if (!alone.empty()) {
    if (!commandruns()) {
      job& j = *alone.front();
      alone.pop_front();
      after(j, j.seq.advance(starter));
      return;
    }
  } else {
    bool started = false;
    while (!stop && !queue.empty() && static_cast<int>(running.size()) < places && alone.empty() &&
           uncollected == nullptr) {
      job& next = *queue.front();
      /// A target whose output cannot be collected waits for the others to
      /// end, and then runs alone, so that its output mixes with none.
      if (!next.seq.collectoutput()) {
        if (!running.empty()) break;
        uncollected = &next;
      }
      running.push_back(std::move(queue.front()));
      queue.pop_front();
      mk->status->targetbegun(next.seq.target());
      after(next, next.seq.advance(starter));
      started = true;
    }
    if (started) return;
  }
  if (!commandruns()) return;
  mk->status->waiting();
  int pid = 0;
  host::childstatus st;
  if (!starter.wait(pid, st)) return;
  if (job* j = findpid(pid)) after(*j, j->seq.completed(starter, st));
}

void jobtable::after(job& j, cmdsequence::state s) {
  switch (s) {
    case cmdsequence::state::running:
      return;
    case cmdsequence::state::alone:
      alone.push_back(&j);
      return;
    case cmdsequence::state::ended:
      j.result = j.seq.result();
      finish(j);
      return;
    case cmdsequence::state::failed:
      if (uncollected == &j) uncollected = nullptr;
      stop = true;
      j.seq.flush();
      mk->status->targetended();
      takeout(j);
      return;
  }
}

void jobtable::finish(job& j) {
  if (uncollected == &j) uncollected = nullptr;
  j.seq.flush();
  mk->status->targetended();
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
    if (job* j = findpid(pid)) j->seq.concluded(st);
  }
  for (const std::unique_ptr<job>& j : running) j->seq.flush();
  running.clear();
  alone.clear();
  uncollected = nullptr;
}

int jobplaces() {
  if (mk->opts.dryrun || mk->opts.question || mk->opts.touch) return 1;
  return mk->opts.jobs;
}
