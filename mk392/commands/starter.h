// How the commands of a run reach the system: the process starter. The
// run holds the one its commands start through (commandrun::starter): the
// platform layer's, unless a test put one in place that records what is
// started and ends the commands in the order it chooses.
#ifndef MK392_STARTER_H
#define MK392_STARTER_H

#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "jobserver.h"

struct jobstarter {
  virtual ~jobstarter() = default;
  /// Starts `argv` with the standard streams `streams`: its pid, or false
  /// with `err` when the program could not be started.
  virtual bool start(const std::vector<std::string>& argv, const host::childstreams& streams,
                     int& pid, int& err) = 0;
  /// Waits for a started program to end. False when none runs.
  virtual bool wait(int& pid, host::childstatus& status) = 0;

  /// Runs `work` in a copy of this process (fork), which ends with the
  /// status `work` returns and is waited for as a started program: its
  /// pid. False when this starter makes no copies or none can be made;
  /// the caller then does the work itself.
  virtual bool startcopy(const std::function<int()>& work, int& pid) {
    (void)work, (void)pid;
    return false;
  }

  /// What ended a wait of await().
  enum class woke {
    program,  ///< a started program (or copy) ended: its pid and status
    token,    ///< a token of the jobserver came, and is held
    input,    ///< one of the descriptors watched can be read
    nothing,  ///< nothing runs
  };
  /// Waits until a started program ends, a token of `tokens` comes (when
  /// given), or one of `inputs` can be read. A stop signal ends the wait
  /// for a token, not the wait for the programs. This one waits for a
  /// program alone.
  virtual woke await(host::jobserver* tokens, const std::vector<int>& inputs, int& pid,
                     host::childstatus& status) {
    (void)tokens, (void)inputs;
    return wait(pid, status) ? woke::program : woke::nothing;
  }
};

/// The platform layer's process starter. It keeps nothing of its own: the
/// children it started are the platform layer's to know.
struct hostjobstarter : jobstarter {
  bool start(const std::vector<std::string>& argv, const host::childstreams& streams, int& pid,
             int& err) override;
  bool wait(int& pid, host::childstatus& status) override;
  bool startcopy(const std::function<int()>& work, int& pid) override;
  woke await(host::jobserver* tokens, const std::vector<int>& inputs, int& pid,
             host::childstatus& status) override;
};

/// The platform layer's wait of jobstarter::await: for a program started
/// here (or a copy) to end, a token of `tokens`, or one of `inputs`, in one
/// wait; a stop signal ends only the wait for a token.
jobstarter::woke awaitonhost(host::jobserver* tokens, const std::vector<int>& inputs, int& pid,
                             host::childstatus& status);

#endif
