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

/// The exit status of a copy: how its nested make ended. What it changed
/// is told through the pipe (relayedfields); the interrupt flag is the
/// process's, not the run's, and is told by how the copy ended.
enum copystatus : int {
  returned = 0,
  returnedinterrupted = 1,  ///< an interrupt came after its last check
  /// It ended the run with status 1; 1 more when it wrote the interrupt
  /// notice, 2 more when the status was the program's 255 (a stop of
  /// error(-1): "Unexpected end of line seen").
  stoppedone = 2,
  stoppedlast = 5,
};

bool endsin255(int status) { return (status & 0xff) == 255; }

int stoppedstatus(const runstop& stop) {
  return stoppedone + (stop.noticed ? 1 : 0) + (endsin255(stop.status) ? 2 : 0);
}

// What the copy tells, one record after another (relayrecord): besides
// the records of the fields a nested run may change (relayedfields),
//   p  "TOTAL DONE NAME": counted since the last p (NAME empty: the
//      target that started last is the same)
//   x  "TOTAL DONE NAME": its end, with what it counted since the last p;
//      taken once the copy has ended, so that the line shows no count
//      between the nested run's end and the outer target's

/// The environment as text: its NAME=VALUE entries, each ended by a NUL.
std::string environmenttext(const commandrun&) {
  std::string text;
  for (const std::string& e : host::environment()) {
    text += e;
    text += '\0';
  }
  return text;
}

/// The NAME=VALUE entries of an environment's text, by name.
std::map<std::string, std::string> entries(const std::string& text) {
  std::map<std::string, std::string> byname;
  std::string::size_type at = 0;
  while (at < text.size()) {
    const std::string::size_type end = text.find('\0', at);
    const std::string_view e(text.data() + at, end - at);
    at = end + 1;
    const std::string_view::size_type eq = e.find('=');
    if (eq != std::string_view::npos) byname.emplace(e.substr(0, eq), e.substr(eq + 1));
  }
  return byname;
}

/// The entries the nested run put into the environment or changed.
std::vector<std::string> setentries(const std::string& before, const std::string& after) {
  const std::map<std::string, std::string> old = entries(before);
  std::vector<std::string> set;
  for (const auto& [name, value] : entries(after)) {
    const auto it = old.find(name);
    if (it == old.end() || it->second != value) set.push_back(name + "=" + value);
  }
  return set;
}

/// The names the nested run took out of the environment.
std::vector<std::string> removednames(const std::string& before, const std::string& after) {
  const std::map<std::string, std::string> now = entries(after);
  std::vector<std::string> gone;
  for (const auto& entry : entries(before))
    if (now.count(entry.first) == 0) gone.push_back(entry.first);
  return gone;
}

/// A field told by what it is after the nested run when that differs.
std::vector<std::string> newvalue(const std::string& before, const std::string& after) {
  if (before == after) return {};
  return {after};
}

/// A count told by what the nested run added to it.
std::vector<std::string> added(const std::string& before, const std::string& after) {
  const long more = std::strtol(after.c_str(), nullptr, 10) - std::strtol(before.c_str(), nullptr, 10);
  if (more == 0) return {};
  return {std::to_string(more)};
}

/// What a nested run may change that the program after it sees: one row
/// each, in the order the original takes them.
constexpr relayedfield fields[] = {
    /// Variables it exported (the outer run's lookups see them), and those
    /// it took out.
    {'e', environmenttext, setentries, [](commandrun&, const std::string& e) { host::putenv(e); }},
    {'u', environmenttext, removednames,
     [](commandrun&, const std::string& name) { host::unsetenv(name); }},
    /// -r stays in force for later nested runs.
    {'r', [](const commandrun& run) { return std::string(run.shared.readrules ? "1" : "0"); },
     newvalue, [](commandrun& run, const std::string& v) { run.shared.readrules = v == "1"; }},
    /// Failures that -k went past make the outer run fail too.
    {'k', [](const commandrun& run) { return std::to_string(run.keptfailures); }, added,
     [](commandrun& run, const std::string& more) {
       run.keptfailures += static_cast<int>(std::strtol(more.c_str(), nullptr, 10));
     }},
};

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
  void tell(char kind = progresskind) {
    const int total = count.total - senttotal;
    const int done = count.done - sentdone;
    const bool newlast = count.last != sentlast;
    if (kind == progresskind && total == 0 && done == 0 && !newlast) return;
    send(kind, std::to_string(total) + " " + std::to_string(done) + " " +
                   (newlast ? count.last.substr(0, longestname) : std::string()));
    senttotal = count.total;
    sentdone = count.done;
    sentlast = count.last;
  }
  void send(char kind, const std::string& payload) { host::appendto(fd, relayrecord(kind, payload)); }
  void sendall(const std::string& records) { host::appendto(fd, records); }

 private:
  int fd;
  bool shown;  ///< the original's line counts what the copy makes
  progresscount count;
  int senttotal = 0;
  int sentdone = 0;
  std::string sentlast;
};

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
  relayedchanges changes;
  changes.note(run);
  int status = returned;
  try {
    nestedmake(run, words);
    if (interrupted) status = returnedinterrupted;
  } catch (const runstop& stop) {
    status = stoppedstatus(stop);
  } catch (...) {
    status = stoppedone;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  relay.sendall(changes.told(run));
  relay.tell(endkind);
  if (run.pool != nullptr) run.pool->fit(0);
  return status;
}

}  // namespace

std::span<const relayedfield> relayedfields() { return fields; }

std::string relayrecord(char kind, std::string_view payload) {
  std::string r = kind + std::to_string(payload.size()) + ":";
  r += payload;
  return r;
}

void takerecords(std::string& pending,
                 const std::function<void(char kind, std::string payload)>& take) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t colon = pending.find(':', at);
    if (colon == std::string::npos || colon == at) break;
    const char kind = pending[at];
    const std::size_t length = std::strtoul(pending.c_str() + at + 1, nullptr, 10);
    if (pending.size() - colon - 1 < length) break;
    std::string payload = pending.substr(colon + 1, length);
    at = colon + 1 + length;
    take(kind, std::move(payload));
  }
  pending.erase(0, at);
}

void relayedchanges::note(const commandrun& run) {
  before.clear();
  for (const relayedfield& f : fields) before.push_back(f.value(run));
}

std::string relayedchanges::told(const commandrun& run) const {
  std::string records;
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    for (const std::string& payload : fields[i].changes(before[i], fields[i].value(run)))
      records += relayrecord(fields[i].kind, payload);
  }
  return records;
}

bool relayedchanges::keep(char kind, std::string payload) {
  for (const relayedfield& f : fields) {
    if (f.kind != kind) continue;
    kept.emplace_back(&f, std::move(payload));
    return true;
  }
  return false;
}

void relayedchanges::take(commandrun& run) {
  for (const auto& [field, payload] : kept) field->take(run, payload);
  kept.clear();
}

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
  takerecords(pending, [this](char kind, std::string payload) {
    if (kind != progresskind && kind != endkind) {
      changes.keep(kind, std::move(payload));
      return;
    }
    char* end = nullptr;
    const int total = static_cast<int>(std::strtol(payload.c_str(), &end, 10));
    const int done = static_cast<int>(std::strtol(end, &end, 10));
    const std::string last = *end == ' ' ? std::string(end + 1) : std::string();
    if (kind == endkind) {
      told = true;
      final = {total, done, last};
      return;
    }
    addedtotal += total;
    addeddone += done;
    run.status->nestedprogress(total, done, last);
  });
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
  changes.take(run);

  outcome o;
  if (!st.started || st.signal != 0) {
    o.how = outcome::broke;
    return o;
  }
  switch (st.status) {
    case returned:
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
