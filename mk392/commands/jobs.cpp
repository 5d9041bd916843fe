// The job table of a parallel build.
#include "jobs.h"

#include <algorithm>

#include "buildstatus.h"
#include "host_statefile.h"
#include "messages.h"

jobtable::jobtable(commandrun& run, int places)
    : run(run), places(places), starter(*run.starter), slots(run.pool) {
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
    asked = places;
    this->places = fits > 1 ? fits : 1;
  }
}

void jobtable::warncap() {
  if (asked == 0 || stop || queue.empty() || static_cast<int>(running.size()) < places) return;
  warning(run, "-j " + std::to_string(asked) + ": only " + std::to_string(places) +
          (places == 1 ? " target" : " targets") + " at a time, for want of open files");
  asked = 0;
}

namespace {

/// The heap's order: `a` starts after `b`.
bool startslater(const std::unique_ptr<job>& a, const std::unique_ptr<job>& b) {
  if (a->rank != b->rank) return a->rank < b->rank;
  return a->order > b->order;
}

}  // namespace

void jobtable::submit(walkframe* owner, const std::string& target,
                      const std::vector<command*>& cmds, localscope locals, bool report) {
  auto j = std::make_unique<job>(run, owner, target, cmds, how, std::move(locals), report);
  j->order = submitted++;
  if (rank) j->rank = rank(target);
  queue.push_back(std::move(j));
  std::push_heap(queue.begin(), queue.end(), startslater);
}

std::unique_ptr<job> jobtable::takenext() {
  std::pop_heap(queue.begin(), queue.end(), startslater);
  std::unique_ptr<job> j = std::move(queue.back());
  queue.pop_back();
  return j;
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
  if (owned->slot >= 0) slotused[static_cast<std::size_t>(owned->slot)] = false;
  slots.fit(static_cast<int>(running.size()));
  return owned;
}

bool jobtable::commandruns() const {
  return std::any_of(running.begin(), running.end(),
                     [](const std::unique_ptr<job>& j) { return j->seq.pid() != 0; });
}

bool jobtable::room() {
  return static_cast<int>(running.size()) < places && slots.room(static_cast<int>(running.size()));
}

bool jobtable::wantstoken() const {
  return slots.pool() != nullptr && !stop && !queue.empty() && alone.empty() &&
         uncollected == nullptr && static_cast<int>(running.size()) < places;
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
    warncap();
    while (!stop && !queue.empty() && alone.empty() && uncollected == nullptr && room()) {
      job& next = *queue.front();
      /// A target whose output cannot be collected waits for the others to
      /// end, and then runs alone, so that its output mixes with none.
      if (!next.seq.collectoutput()) {
        if (!running.empty()) break;
        uncollected = &next;
      }
      running.push_back(takenext());
      const auto free = std::find(slotused.begin(), slotused.end(), false);
      next.slot = static_cast<int>(free - slotused.begin());
      if (free == slotused.end()) {
        slotused.push_back(true);
      } else {
        *free = true;
      }
      next.seq.onslot(next.slot);
      next.started = host::monotonicns();
      if (begun) begun(next);
      run.status->targetbegun(next.seq.target());
      after(next, next.seq.advance(starter));
      started = true;
    }
    if (started) return;
  }
  if (!commandruns()) return;
  run.status->waiting();
  waitforone();
}

std::vector<int> jobtable::relays() const {
  std::vector<int> fds;
  for (const std::unique_ptr<job>& j : running)
    if (const int fd = j->seq.relayfd(); fd >= 0) fds.push_back(fd);
  return fds;
}

void jobtable::readrelays() {
  for (const std::unique_ptr<job>& j : running) j->seq.readrelay();
}

void jobtable::waitforone() {
  host::jobserver* tokens = wantstoken() ? slots.pool() : nullptr;
  const std::vector<int> inputs = relays();
  int pid = 0;
  host::childstatus st;
  if (tokens == nullptr && inputs.empty()) {
    if (!starter.wait(pid, st)) return;
  } else {
    switch (starter.await(tokens, inputs, pid, st)) {
      case jobstarter::woke::program:
        break;
      case jobstarter::woke::input:
        readrelays();
        return;
      case jobstarter::woke::token:
      case jobstarter::woke::nothing:
        return;
    }
  }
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
      run.status->targetended();
      takeout(j);
      return;
    case cmdsequence::state::stopped: {
      /// The block with the nested run's own way out in it comes first;
      /// the run's way out then waits for the others.
      if (uncollected == &j) uncollected = nullptr;
      const runstop how = j.seq.stop();
      j.seq.flush();
      run.status->targetended();
      takeout(j);
      throw how;
    }
  }
}

void jobtable::finish(job& j) {
  if (uncollected == &j) uncollected = nullptr;
  j.seq.flush();
  run.status->targetended();
  std::unique_ptr<job> owned = takeout(j);
  if (!stop && done) done(*owned);
}

bool jobtable::drain() {
  if (draining) return false;
  draining = true;
  stop = true;
  queue.clear();
  bool noticed = false;
  while (commandruns()) {
    int pid = 0;
    host::childstatus st;
    const std::vector<int> inputs = relays();
    if (inputs.empty()) {
      if (!starter.wait(pid, st)) break;
    } else {
      const jobstarter::woke w = starter.await(nullptr, inputs, pid, st);
      if (w == jobstarter::woke::input) {
        readrelays();
        continue;
      }
      if (w != jobstarter::woke::program) break;
    }
    if (job* j = findpid(pid)) {
      j->seq.concluded(st);
      if (j->seq.copystopped() && j->seq.stop().noticed) noticed = true;
    }
  }
  for (const std::unique_ptr<job>& j : running) j->seq.flush();
  running.clear();
  slotused.clear();
  alone.clear();
  uncollected = nullptr;
  slots.fit(0);
  return noticed;
}

int jobplaces(const makerun& run) {
  if (sinkof(run.opts) != sink::run) return 1;
  return run.opts.jobs;
}
