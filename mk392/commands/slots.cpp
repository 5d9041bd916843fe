// The job slots of a run and the jobserver that shares them.
#include "slots.h"

#include <cstring>
#include <memory>

#include "host.h"
#include "messages.h"

namespace {

/// The most targets at once of a build on a jobserver whose MAKEFLAGS gave
/// no -jN (GNU make and ninja write one beside the jobserver word): the
/// tokens alone then set how many, within what open files allow.
constexpr int unboundedplaces = 1024;

bool runsnothing(const options& o) { return o.dryrun || o.question || o.touch; }

/// A jobserver of the run's own for `jobs` slots. Without one (not even a
/// pipe) the run still builds `jobs` targets at once, on slots it shares
/// with no one.
void serve(commandrun& run, int jobs) {
  std::string why;
  run.ownpool = host::jobserver::serve(jobs, why);
  if (!why.empty()) warning(run, why);
  run.pool = run.ownpool.get();
  if (run.pool == nullptr) return;
  run.poolwords = " -j" + std::to_string(jobs) + " " + run.pool->authword();
  /// After "--": GNU make reads the word before it, ninja the last.
  if (!run.pool->fifoword().empty()) run.poolwords += " -- " + run.pool->fifoword();
}

/// Joins the jobserver of MAKEFLAGS: the word before "--", else the fifo
/// word a run of mk392 put after it (when the descriptors were not handed
/// on to this program). False, after one warning unless the word disables
/// the jobserver, when neither can be used.
bool join(commandrun& run) {
  std::string why, fallbackwhy;
  std::unique_ptr<host::jobserver> js;
  if (!run.jobserverword.empty()) js = host::jobserver::join(run.jobserverword, why);
  const bool disabled = !run.jobserverword.empty() && js == nullptr && why.empty();
  if (js == nullptr && !disabled && !run.jobserverfallback.empty())
    js = host::jobserver::join(run.jobserverfallback, fallbackwhy);
  if (js == nullptr) {
    const std::string& text = why.empty() ? fallbackwhy : why;
    if (!text.empty()) warning(run, text + "; one target at a time");
    return false;
  }
  run.ownpool = std::move(js);
  run.pool = run.ownpool.get();
  return true;
}

std::string basename(const std::string& word) {
  const std::string::size_type slash = word.rfind('/');
  return slash == std::string::npos ? word : word.substr(slash + 1);
}

bool namesamake(const makerun& run, const std::string& word) {
  const std::string name = basename(word);
  if (name.empty()) return false;
  for (const char* make : {"make", "gmake", "ninja", "mk392"})
    if (name == make) return true;
  return name == basename(run.opts.makeprog);
}

/// The letters of the options in force that GNU make reads as mk392 does.
struct sharedletter {
  char letter;
  bool options::*flag;
};
const sharedletter sharedletters[] = {
    {'B', &options::always},    {'e', &options::envfirst}, {'i', &options::ignore},
    {'k', &options::keepgoing}, {'s', &options::silent},
};

}  // namespace

void setupslots(commandrun& run) {
  if (runsnothing(run.opts)) return;
  if (!run.jobsgiven) {
    /// A nested run builds on its parent's slots.
    if (const commandrun* parent = run.parentrun(); parent != nullptr && parent->pool != nullptr) {
      run.pool = parent->pool;
      run.poolwords = parent->poolwords;
      run.opts.jobs = parent->opts.jobs;
      return;
    }
    /// A -jN that came with a jobserver word is the jobserver's count, not
    /// the run's own: the outermost run joins that jobserver, and a nested
    /// run, whose parent could not, builds as its parent does.
    if (!run.jobserverword.empty() || !run.jobserverfallback.empty()) {
      if (run.parent != nullptr) {
        run.opts.jobs = run.parent->opts.jobs;
      } else if (!join(run)) {
        run.opts.jobs = 1;
      } else if (run.opts.jobs <= 1) {
        run.opts.jobs = unboundedplaces;
      }
      return;
    }
  }
  if (run.opts.jobs > 1) serve(run, run.opts.jobs);
}

bool tableslots::room(int running) {
  if (js == nullptr) return true;
  if (running < 1 + js->tokens() - base) return true;
  return js->trytake();
}

void tableslots::fit(int running) {
  if (js != nullptr) js->fit(base + (running > 1 ? running : 1));
}

bool recursive(const makerun& run, const readycommand& rc) {
  if (!rc.cmd->useshell) {
    const std::vector<std::string> args = programargs(rc.words);
    return !args.empty() && namesamake(run, args[0]);
  }
  static const char* const cuts = " \t\n;&|()<>`'\"";
  const std::string& line = rc.line;
  std::string::size_type at = 0;
  while (at < line.size()) {
    const std::string::size_type end = line.find_first_of(cuts, at);
    const std::string::size_type stop = end == std::string::npos ? line.size() : end;
    if (stop > at && namesamake(run, line.substr(at, stop - at))) return true;
    at = stop + 1;
  }
  return false;
}

std::string childmakeflags(const commandrun& run) {
  if (run.poolwords.empty()) return {};
  std::string letters;
  for (const sharedletter& l : sharedletters)
    if (run.opts.*l.flag) letters += l.letter;
  /// -r means "no built-in rules" to GNU make: mk392's goes after "--",
  /// where GNU make takes only definitions and mk392 the words a run of
  /// mk392 appended.
  std::string norules;
  if (!run.shared.readrules)
    norules = run.poolwords.find(" -- ") == std::string::npos ? " -- -r" : " -r";
  return letters + run.poolwords + norules;
}

slotsforstart::slotsforstart(const commandrun& run, const readycommand& rc)
    : let(run.pool != nullptr && recursive(run, rc) ? run.pool : nullptr) {
  const std::string flags = childmakeflags(run);
  if (flags.empty()) return;
  hadflags = host::getenv("MAKEFLAGS", oldflags);
  setflags = host::setenv("MAKEFLAGS", flags);
}

slotsforstart::~slotsforstart() {
  if (!setflags) return;
  if (hadflags) {
    host::setenv("MAKEFLAGS", oldflags);
  } else {
    host::unsetenv("MAKEFLAGS");
  }
}
