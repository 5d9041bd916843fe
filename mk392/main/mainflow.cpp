// The main flow of a run: start-up, the command line, the default rules
// file and the makefiles, .INIT, the goals, .DONE.
#include "buildstatus.h"
#include "state.h"
#include "mainflow.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "action.h"
#include "disk.h"
#include "dosname.h"
#include "records.h"
#include "macros.h"
#include "makefile_reader.h"
#include "messages.h"
#include "linereader.h"
#include "words.h"
#include "host.h"
#include "id.h"
#include "cache_run.h"
#include "keeprun.h"
#include "locals.h"
#include "prefetch.h"
#include "trace.h"
#include "progress.h"
#include "sequence.h"
#include "relpath.h"
#include "slots.h"
#include "tempname.h"
#include "toolstart.h"

namespace {

/// Standard input as a makefile. The reader closes the stream it is given,
/// and standard input must stay open for the commands, so the reader gets a
/// copy in a temporary file, removed again once it has been read, and on
/// every way out before that.
void readstandardinput(mainrun& run) {
  std::string name;
  int err = 0;
  std::FILE* copy = createtempfile(tempdir(), "mk", ".tmp", name, err);
  if (copy == nullptr) error(run, 1, "cannot open standard input.");
  struct removal {
    const std::string& name;
    ~removal() { removetempfile(name); }
  } removecopy{name};
  char buf[8192];
  bool ok = true;
  for (;;) {
    /// A pipe that never ends does not keep an interrupted run waiting.
    long n = host::readinput(0, buf, sizeof buf, interrupted);
    if (n < 0 && interrupted) {
      std::fclose(copy);
      stoprun(1);
    }
    if (n <= 0) {
      if (n < 0) ok = false;
      break;
    }
    if (std::fwrite(buf, 1, static_cast<std::size_t>(n), copy) != static_cast<std::size_t>(n)) ok = false;
  }
  if (std::fclose(copy) != 0) ok = false;
  std::FILE* in = ok ? std::fopen(name.c_str(), "r") : nullptr;
  if (in == nullptr) error(run, 1, "cannot open standard input.");
  readmakefile(run, in, "standard input");
}

void readmakefiles(mainrun& run) {
  for (const std::string& name : std::vector<std::string>(run.makefiles)) {
    if (name == "-") {
      readstandardinput(run);
      continue;
    }
    std::FILE* f = openmakefile(name);
    if (f == nullptr) error(run, 1, "cannot open " + name);
    readmakefile(run, f, name);
  }
}

/// The level in the directory lines of `run`: that of the outermost run
/// among the makes of the build, and the run's own nesting.
int directorylevel(const makerun& run) { return run.shared.baselevel + run.level; }

/// The level that the environment variable `name` gives: -1 when it is
/// not set, 0 when it is set to anything but a number.
int levelof(const char* name) {
  std::string value;
  if (!host::getenv(name, value)) return -1;
  if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::atoi(value.c_str());
}

/// Where the outermost run stands among the makes of a build: started by
/// GNU make (MAKELEVEL), by a command of mk392 (MK392_LEVEL) or by a make
/// that shares its slots (a jobserver in MAKEFLAGS: ninja 1.13 sets no
/// level), at which level. The programs it starts get MK392_LEVEL one
/// higher, so that an mk392 among them knows it was started by a make.
void placerun(makerun& run) {
  const int gnu = levelof("MAKELEVEL");
  const int own = levelof(levelvariable);
  std::string flags;
  const bool shared = host::getenv("MAKEFLAGS", flags) && gnumakeflags(flags);
  run.shared.undermake = gnu >= 0 || own >= 0 || shared;
  run.shared.baselevel = std::max(0, std::max(gnu, own));
  host::setenv(levelvariable, std::to_string(run.shared.baselevel + 1));
}

/// "mk392[LEVEL]: Entering directory 'DIR'" or "Leaving", on standard
/// output, in the form GNU make writes and editors follow.
void directoryline(mainrun& run, const char* what, const std::string& dir) {
  std::fflush(stderr);
  run.status->sayline(std::string(ident.progname) + "[" + std::to_string(directorylevel(run)) +
                      "]: " + what + " directory '" + dir.c_str() + "'");
  std::fflush(stdout);
}

/// The run's "Leaving directory" line, once, when it printed the
/// "Entering" one.
void leavedirectory(mainrun& run) {
  if (run.entered.empty()) return;
  directoryline(run, "Leaving", run.entered);
  run.entered.clear();
}

}  // namespace

void initmake(mainrun& run) {
  host::catchstops(onintr);
  setmacro(run, "$", "$", 0);
  definereportmacro(run);
  if (!addchildenv()) error(run, 1, "out of environment space");
}

std::FILE* openrules(mainrun& run, const char* progpath, const std::string& name,
                     const char* mode, std::string& path) {
  path = name;
  if (std::FILE* f = openmakefile(path, mode)) return f;
  std::string home;
  if (host::getenv("HOME", home) && !home.empty()) {
    path = home;
    char last = home.back();
    if (!isdossep(last)) path += host::pathsep;
    path += name;
    if (std::FILE* f = openmakefile(path, mode)) return f;
  }
  path = relpath(progpath, ident.progname, ("../etc/" + name).c_str());
  if (path.empty()) error(run, 1, "out of memory");
  if (std::FILE* f = openmakefile(path, mode)) return f;
  const std::string fhs = fhsrulespath(path);
  if (fhs.empty()) return nullptr;
  path = fhs;
  return openmakefile(path, mode);
}

std::string fhsrulespath(const std::string& besideprogram) {
  constexpr std::string_view usretc = "/usr/etc/";
  if (besideprogram.compare(0, usretc.size(), usretc) != 0) return {};
  return besideprogram.substr(4);
}

namespace {

/// The words of the run: MAKEFLAGS, the command line, PRODDIR, the
/// definitions of the command line, the option bits settled.
void takewords(mainrun& run, const char* progpath, int count, const char* const* words) {
  std::string value;
  /// Of MAKEFLAGS only the options count, and the definitions that GNU
  /// make put after "--": they come before the command line's own.
  std::vector<std::string> flagdefs;
  if (macrovalue(run, "MAKEFLAGS", value)) flagdefs = parseflags(run, value);
  parseargs(run, count > 0 ? count - 1 : 0, words + (count > 0 ? 1 : 0));
  run.cmdmacros.insert(run.cmdmacros.begin(), flagdefs.begin(), flagdefs.end());
  definemacro(run, run.makeflags, false);

  std::string proddir = relpath(progpath, ident.progname, "../");
  if (proddir.empty()) error(run, 1, "out of memory");
  proddir.pop_back();
  definemacro(run, "PRODDIR=" + proddir, 0);

  for (const std::string& def : std::vector<std::string>(run.cmdmacros)) definemacro(run, def, 1);
}

/// The makefiles of the run: -G, -w, the default rules file and the
/// makefiles, MAKE and SHELLCMD. `answering`: the run answers a question (--compdb ...),
/// whose answer is all that standard output holds.
void readall(mainrun& run, const char* progpath, bool answering) {
  if (run.opts.hasworkdir) {
    std::string here = host::getcwd();
    if (here.empty()) error(run, 1, "chdir: current working directory name too long");
    errno = 0;
    if (!host::chdir(hostpath(run.opts.workdir))) error(run, 1, "-G: " + host::errortext(errno));
    run.opts.workdir = here;
    run.movedin = true;
  }

  if (run.opts.tostdout) {
    std::fflush(stdout);
    host::joinstderr();
  }

  /// The answer to a question is all that standard output holds.
  if (run.opts.printdir && !answering) {
    run.entered = host::getcwd();
    if (!run.entered.empty()) directoryline(run, "Entering", run.entered);
  }

  if (run.dcount >= 2) run.opts.showlines = true;

  /// $(MAKE) is the program unless the environment, the command line or a
  /// makefile says otherwise.
  std::string make;
  if (!macrovalue(run, "MAKE", make)) setmacro(run, "MAKE", ident.progname, false);

  run.firstrule = nullptr;
  if (run.shared.readrules) {
    std::string rulesname = std::string(ident.progname) + ".mk";
    std::string path;
    if (std::FILE* f = openrules(run, progpath, rulesname, "r", path))
      readmakefile(run, f, path);
    else
      warning(run, "cannot find " + rulesname);
  }

  if (run.dcount >= 1) run.opts.showlines = true;

  run.firstrule = nullptr;
  if (!run.makefiles.empty()) {
    readmakefiles(run);
  } else if (std::FILE* f = openmakefile("makefile")) {
    readmakefile(run, f, "makefile");
  } else if (run.goals.empty()) {
    error(run, 1, "No makefile, don't know what to make.");
  }

  std::string value;
  run.opts.makeprog = macrovalue(run, "MAKE", value) ? value : std::string(ident.progname);
  run.hasshellcmds = macrovalue(run, "SHELLCMD", value);
  run.shellcmds = run.hasshellcmds ? splitwords(value) : std::vector<std::string>();
}

/// The goals of the run: .INIT, the goals, .DONE, the way back from -G.
/// The number of targets whose commands were handed on.
std::size_t makeall(mainrun& run, const std::vector<std::string>& goals) {
  setupslots(run);
  if (rule* init = findrule(run, ".INIT")) runcommands(run, init->cmds, nullptr);
  prefetchtimes(run, goals);
  readykeeping(run);

  const std::size_t handed = makegoals(run, goals);
  savekeeping(run);
  removelatereports(run);
  closecaching(run);

  if (rule* done = findrule(run, ".DONE")) runcommands(run, done->cmds, nullptr);

  run.hasshellcmds = false;
  run.shellcmds.clear();

  if (run.opts.hasworkdir) {
    errno = 0;
    if (!host::chdir(run.opts.workdir))
      error(run, 1, "cannot change dir: " + host::errortext(errno));
    run.movedin = false;
    run.opts.hasworkdir = false;
    run.opts.workdir.clear();
  }
  return handed;
}

/// The main flow of `run`, from its words to its end: its status.
int mainflow(mainrun& run, int count, const char* const* words, query asked) {
  const char* progpath = count > 0 ? words[0] : nullptr;
  initmake(run);
  takewords(run, progpath, count, words);
  readall(run, progpath, asked != query::none);

  std::vector<std::string> goals = run.goals;
  if (goals.empty() && run.firstrule != nullptr) goals.push_back(run.firstrule->targ->name);
  /// What the builds of this directory remember (.KEEPSTATE); a run that
  /// makes nothing saves nothing.
  if (asked != query::targets)
    startkeeping(run, asked != query::none || sinkof(run.opts) != sink::run);
  /// Its result cache, when MK392_CACHE names one.
  if (asked == query::none)
    startcaching(run, sinkof(run.opts) != sink::run);
  if (asked != query::none) {
    readykeeping(run);
    return answer(run, asked, goals);
  }

  const std::size_t handed = makeall(run, goals);
  /// -q: something is out of date when a run would have handed commands
  /// on to be run.
  int status = sinkof(run.opts) == sink::answer && handed > 0 ? 1 : 0;
  /// A failure that -k went past still makes the run fail.
  if (run.level == 0 && run.keptfailures != 0) status = 1;
  return status;
}

/// The main flow of `run` and, when it stops early, its way out. A nested
/// run hands the stop on to its parent after its own way out.
int runflow(mainrun& run, int count, const char* const* words, query asked) {
  try {
    const int status = mainflow(run, count, words, asked);
    if (run.level > 0) {
      leavedirectory(run);
      return status;
    }
    /// The outermost run's normal end is a way out too: an interrupt that
    /// came after the last check still makes it fail.
    runstop end{status, {}, false};
    wayout(run, end);
    leavedirectory(run);
    return end.status;
  } catch (runstop& stop) {
    wayout(run, stop);
    leavedirectory(run);
    if (run.level > 0) throw;
    return stop.status;
  } catch (const std::bad_alloc&) {
    runstop stop = errorstop(run, 1, "no room");
    wayout(run, stop);
    leavedirectory(run);
    if (run.level > 0) throw stop;
    return stop.status;
  }
}

/// A nested run that stops early goes back to the directory of the run it
/// is nested in, whose way out removes its own half-made target next.
void backtoparent(mainrun& run) {
  if (!run.movedin) return;
  host::chdir(run.opts.workdir);
  run.movedin = false;
  run.disk().invalidate();
}

}  // namespace

int makemain(int count, const char* const* words) {
  mainrun run;
  return makemain(run, count, words);
}

int makemain(mainrun& run, int count, const char* const* words) {
  placerun(run);
  /// Only the outermost make of a build draws a progress line.
  hostterminal screen;
  noterminal none;
  progressline line(run.shared.undermake ? static_cast<progressterminal&>(none) : screen);
  run.status = &line;
  run.nestedflow = nestedmain;
  startresult start = toolstart(count, words, printusage);
  if (start != startresult::cont) return start == startresult::stop ? 1 : 0;
  query asked = query::none;
  std::vector<const char*> rest;
  traceasked traced;
  tracer timeline;
  try {
    rest = taketrace(run, takequery(run, count, words, asked), traced);
    int err = 0;
    if (traced.file && !timeline.open(traced.name, err))
      error(run, 1, "cannot write " + traced.name + ": " + host::errortext(err));
    /// --cache-stats counts anywhere on the outermost command line.
    for (std::size_t i = 1; i < rest.size(); ++i) {
      if (std::strcmp(rest[i], "--cache-stats") == 0) {
        run.cachestats = true;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i--));
      }
    }
  } catch (runstop& stop) {
    wayout(run, stop);
    return stop.status;
  }
  if (traced.file || traced.summary) run.trace = &timeline;
  const int status = runflow(run, static_cast<int>(rest.size()), rest.data(), asked);
  if (run.trace != nullptr) {
    timeline.close();
    run.trace = nullptr;
    if (traced.summary) {
      run.status->sayline(tracesummary(timeline.criticaltime(), timeline.now()).c_str());
      std::fflush(stdout);
    }
  }
  return status;
}

int nestedmain(commandrun& parent, int count, const char* const* words) {
  /// The main flow made every run, the parent too, as a whole one.
  mainrun& outer = static_cast<mainrun&>(parent);
  /// Under --compdb a nested make answers it too, into the same list.
  const query asked = outer.compdb != nullptr ? query::compdb : query::none;
  mainrun run(outer);
  int status = 0;
  try {
    status = runflow(run, count, words, asked);
  } catch (const runstop&) {
    backtoparent(run);
    throw;
  }
  parent.keptfailures += run.keptfailures;
  return status;
}
