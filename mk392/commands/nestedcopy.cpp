// A nested make in a copy of the program.
#include "nestedcopy.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "action.h"
#include "buildstatus.h"
#include "disk.h"
#include "progresscount.h"
#include "sequence.h"
#include "commandrun.h"

namespace {

/// The exit status of a copy: how its nested make ended.
enum copystatus : int {
  returned = 0,
  returnedkept = 1,         ///< -k went past a failure in it
  returnedinterrupted = 2,  ///< an interrupt came after its last check
  /// It ended the run with status 1; 1 more when it wrote the interrupt
  /// notice, 2 more when the status was the program's 255 (a stop of
  /// error(-1): "Unexpected end of line seen").
  stoppedone = 3,
  stoppedlast = 6,
};

bool endsin255(int status) { return (status & 0xff) == 255; }

int stoppedstatus(const runstop& stop) {
  return stoppedone + (stop.noticed ? 1 : 0) + (endsin255(stop.status) ? 2 : 0);
}

/// What the copy tells, one record after another: a letter, the length of
/// what follows the colon, a colon, and that many bytes.
///   p  "TOTAL DONE NAME": counted since the last p (NAME empty: the
///      target that started last is the same)
///   e  "NAME=VALUE": the nested run put this into the environment
///   u  "NAME": it took this out of the environment
///   r  "": -r is in force for later nested runs
///   x  "TOTAL DONE NAME": its end, with what it counted since the last p;
///      taken once the copy has ended, so that the line shows no count
///      between the nested run's end and the outer target's
std::string record(char kind, const std::string& payload) {
  return kind + std::to_string(payload.size()) + ":" + payload;
}

/// The longest target name told: the line shows a terminal's width of it.
constexpr std::size_t longestname = 1024;

/// The status of the copy's run: a count of its own, told to the original
/// whenever the copy waits (when the line would be drawn) and at its end.
class relaystatus : public buildstatus {
 public:
  relaystatus(int fd, bool shown) : fd(fd), shown(shown) {}

  void buildstarted(bool silent, bool nested,
                    const std::function<std::vector<std::string>()>& planned) override {
    if (count.started(shown && !silent, nested, planned)) {
      senttotal = sentdone = 0;
      sentlast.clear();
    }
  }
  void buildended() override { count.ended(); }
  void targetbegun(const std::string& target) override { count.begun(target); }
  void targetended() override { count.finished(); }
  void targetsettled(const std::string& target) override { count.settled(target); }
  bool counts() const override { return count.counting(); }
  void nestedprogress(int total, int done, const std::string& last) override {
    count.add(total, done, last);
  }
  void waiting() override { tell(); }

  /// Tells what was counted since the last time, in a record of `kind`.
  void tell(char kind = 'p') {
    const int total = count.total - senttotal;
    const int done = count.done - sentdone;
    const bool newlast = count.last != sentlast;
    if (kind == 'p' && total == 0 && done == 0 && !newlast) return;
    send(kind, std::to_string(total) + " " + std::to_string(done) + " " +
                   (newlast ? count.last.substr(0, longestname) : std::string()));
    senttotal = count.total;
    sentdone = count.done;
    sentlast = count.last;
  }
  void send(char kind, const std::string& payload) { host::appendto(fd, record(kind, payload)); }

 private:
  int fd;
  bool shown;  ///< the original's line counts what the copy makes
  progresscount count;
  int senttotal = 0;
  int sentdone = 0;
  std::string sentlast;
};

/// Tells what the nested run changed in the environment since `before`.
void tellenvironment(relaystatus& relay, const std::vector<std::string>& before) {
  std::map<std::string, std::string> old;
  for (const std::string& e : before) {
    const std::string::size_type eq = e.find('=');
    if (eq != std::string::npos) old[e.substr(0, eq)] = e.substr(eq + 1);
  }
  for (const std::string& e : host::environment()) {
    const std::string::size_type eq = e.find('=');
    if (eq == std::string::npos) continue;
    auto it = old.find(e.substr(0, eq));
    if (it == old.end() || it->second != e.substr(eq + 1)) relay.send('e', e);
    if (it != old.end()) old.erase(it);
  }
  for (const auto& gone : old) relay.send('u', gone.first);
}

/// The work of the copy: the nested make as the run in this process runs
/// it, on the outer run's state as it was copied. Its exit status.
int runcopy(commandrun& run, std::vector<std::string>& words, int out, int err, int fd,
            bool shown) {
  host::setoutput(out, err);
  /// What the original knew of the files may have changed since, by the
  /// commands that run beside the copy.
  run.disk().invalidate();
  relaystatus relay(fd, shown);
  run.status = &relay;
  /// The tokens the original holds stay the original's.
  if (run.pool != nullptr) run.pool->adopt();
  const int kept = run.keptfailures;
  const bool readrules = run.shared.readrules;
  const std::vector<std::string> before = host::environment();
  int status = returned;
  try {
    nestedmake(run, words);
    if (interrupted) {
      status = returnedinterrupted;
    } else if (run.keptfailures != kept) {
      status = returnedkept;
    }
  } catch (const runstop& stop) {
    status = stoppedstatus(stop);
  } catch (...) {
    status = stoppedone;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  tellenvironment(relay, before);
  if (readrules && !run.shared.readrules) relay.send('r', "");
  relay.tell('x');
  if (run.pool != nullptr) run.pool->fit(0);
  return status;
}

}  // namespace

nestedcopy::~nestedcopy() { host::closefile(relay); }

bool nestedcopy::start(jobstarter& starter, std::vector<std::string>& words, int out, int err,
                       int& pid) {
  int readfd = -1, writefd = -1;
  if (!host::openpipe(readfd, writefd)) return false;
  const bool shown = run.status->counts();
  const bool started = starter.startcopy(
      [&] {
        host::closefile(readfd);
        return runcopy(run, words, out, err, writefd, shown);
      },
      pid);
  host::closefile(writefd);
  if (!started) {
    host::closefile(readfd);
    return false;
  }
  relay = readfd;
  return true;
}

void nestedcopy::records() {
  std::size_t at = 0;
  for (;;) {
    const std::size_t colon = pending.find(':', at);
    if (colon == std::string::npos || colon == at) break;
    const char kind = pending[at];
    const std::size_t length = std::strtoul(pending.c_str() + at + 1, nullptr, 10);
    if (pending.size() - colon - 1 < length) break;
    const std::string payload = pending.substr(colon + 1, length);
    at = colon + 1 + length;
    switch (kind) {
      case 'p':
      case 'x': {
        char* end = nullptr;
        const int total = static_cast<int>(std::strtol(payload.c_str(), &end, 10));
        const int done = static_cast<int>(std::strtol(end, &end, 10));
        const std::string last = *end == ' ' ? std::string(end + 1) : std::string();
        if (kind == 'x') {
          told = true;
          final = {total, done, last};
          break;
        }
        addedtotal += total;
        addeddone += done;
        run.status->nestedprogress(total, done, last);
        break;
      }
      case 'e':
        exported.push_back(payload);
        break;
      case 'u':
        removed.push_back(payload);
        break;
      case 'r':
        norules = true;
        break;
      default:
        break;
    }
  }
  pending.erase(0, at);
}

void nestedcopy::read() {
  if (relay < 0) return;
  const long n = host::readnow(relay, pending);
  records();
  /// Every writer has gone: there is nothing more to wait for here.
  if (n == 0) {
    host::closefile(relay);
    relay = -1;
  }
}

nestedcopy::outcome nestedcopy::finish(const host::childstatus& st) {
  while (relay >= 0) {
    const long n = host::readnow(relay, pending);
    records();
    if (n > 0) continue;
    /// At the end, or a writer is left (a copy of the copy that outlived
    /// it): what is not there now is not waited for.
    host::closefile(relay);
    relay = -1;
  }
  if (told) {
    run.status->nestedprogress(final.total, final.done, final.last);
  } else {
    /// A copy that died left what it planned and did not make in the total.
    run.status->nestedprogress(addeddone - addedtotal, 0, std::string());
  }
  for (const std::string& e : exported) host::putenv(e);
  for (const std::string& name : removed) host::unsetenv(name);
  if (norules) run.shared.readrules = false;

  outcome o;
  if (!st.started || st.signal != 0) {
    o.how = outcome::broke;
    return o;
  }
  switch (st.status) {
    case returned:
      break;
    case returnedkept:
      ++run.keptfailures;
      break;
    case returnedinterrupted:
      interrupted = 1;
      break;
    default:
      if (st.status < stoppedone || st.status > stoppedlast) {
        o.how = outcome::broke;
        break;
      }
      o.how = outcome::stopped;
      o.stop.status = (st.status - stoppedone) & 2 ? -1 : 1;
      o.stop.noticed = ((st.status - stoppedone) & 1) != 0;
      break;
  }
  return o;
}
