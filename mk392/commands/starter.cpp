// The platform layer's process starter.
#include "starter.h"

#include "state.h"

// Passes starting, forking and waiting on to the platform layer and hands back bare pids. The
// await override delegates to awaitonhost, a loop that collects an ended child first and blocks on
// tokens or descriptors only when there is none.
bool hostjobstarter::start(const std::vector<std::string>& argv, const host::childstreams& streams,
                           int& pid, int& err) {
  host::child c;
  if (!host::startprogram(argv, streams, c, err)) return false;
  pid = c.pid;
  return true;
}

bool hostjobstarter::wait(int& pid, host::childstatus& status) {
  host::child c;
  if (!host::waitanychild(c, status)) return false;
  pid = c.pid;
  return true;
}

bool hostjobstarter::startcopy(const std::function<int()>& work, int& pid) {
  host::child c;
  int err = 0;
  if (!host::forkcopy(c, err)) return false;
  // The copy sees pid 0 and must end here; if it returned, a second process would carry on the
  // caller's run.
  if (c.pid == 0) host::exitnow(work());
  pid = c.pid;
  return true;
}

jobstarter::woke hostjobstarter::await(host::jobserver* tokens, const std::vector<int>& inputs,
                                       int& pid, host::childstatus& status) {
  return awaitonhost(tokens, inputs, pid, status);
}

jobstarter::woke awaitonhost(host::jobserver* tokens, const std::vector<int>& inputs, int& pid,
                             host::childstatus& status) {
  using woke = jobstarter::woke;
  // When negative, there is no descriptor to watch, so the loop falls back to a plain blocking
  // wait for a child.
  const int ended = host::childendfd();
  std::vector<int> fds = inputs;
  fds.push_back(ended);
  for (;;) {
    host::child c;
    if (host::endedchild(c, status)) {
      pid = c.pid;
      return woke::program;
    }
    if (ended < 0) {
      if (!host::waitanychild(c, status)) return woke::nothing;
      pid = c.pid;
      return woke::program;
    }
    if (tokens != nullptr && !tokens->broken()) {
      switch (tokens->take(interrupted, fds)) {
        case host::jobserver::taken::token:
          return woke::token;
        case host::jobserver::taken::other:
          /// A program that ended is found above; anything else is input.
          if (!inputs.empty()) return woke::input;
          // Without inputs only the child-end descriptor was watched, so the next round looks for
          // the ended child.
          continue;
        case host::jobserver::taken::stopped:
          /// The programs end on the signal passed on: wait for them.
          tokens = nullptr;
          continue;
        case host::jobserver::taken::broken:
          continue;
      }
    }
    // The child-end descriptor sits last: with two inputs, 0 or 1 means input, while 2 loops back
    // to collect the child.
    if (host::waitreadable(fds) < inputs.size()) return woke::input;
  }
}
