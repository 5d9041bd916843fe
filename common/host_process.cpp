// Child processes and the stop signals on a POSIX host.
//
// Programs start with vfork and execve (no copy of this process is made,
// and the child does only what its exec needs) and the file a name stands
// for is searched in PATH once. Every running child has a place in a table
// that the stop-signal handler reads, so a signal sent to this process
// alone reaches the child too: a child that is waited for is never left
// running because its parent was told to stop.
//
// Once a stop signal has been caught, what a command leaves behind when it
// ends (a shell's background job starts with SIGINT ignored) is ended
// too: SIGTERM, then SIGKILL after a short grace time. On Linux this
// process adopts what its commands leave behind (it is a child subreaper),
// so it can wait for those processes and, where the commands share its own
// process group, find them among its children.
#include "host.h"
#include "host_store.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

extern char** environ;

namespace host {

namespace {

constexpr int stopsignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int nstops = sizeof stopsignals / sizeof stopsignals[0];

/// What the process was started with, read before anything here changes it.
struct startstate {
  bool ignored[nstops] = {};
  sigset_t mask;  ///< the signal mask, handed on to every child
};

const startstate& atstart() {
  static const startstate s = [] {
    startstate st;
    for (int i = 0; i < nstops; ++i) {
      struct sigaction old {};
      st.ignored[i] = sigaction(stopsignals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
    }
    sigemptyset(&st.mask);
    pthread_sigmask(SIG_SETMASK, nullptr, &st.mask);
    return st;
  }();
  return s;
}

/// Takes the answers at start-up, before main can change a disposition.
[[maybe_unused]] const bool startprobe = (atstart(), true);

sigset_t stopset() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : stopsignals) sigaddset(&s, sig);
  return s;
}

// ---- The table of running children ------------------------------------------

/// One place per running child: what kill() takes to reach it (the negative
/// process group of a child that leads its own group, else its pid), 0 when
/// free. Written by the main flow (a new place while every signal is held
/// back), read by the handler.
constexpr int maxchildren = 10000;
volatile std::sig_atomic_t running[maxchildren];
/// The places in use are all below this mark (the most children that ran
/// at one time).
volatile std::sig_atomic_t inuse = 0;
/// Free places below the mark, taken again first.
int freeplaces[maxchildren];
int nfree = 0;
/// Stop signals caught so far, and the last of them.
volatile std::sig_atomic_t stopscaught = 0;
volatile std::sig_atomic_t laststop = 0;

stophandler programhandler = nullptr;

/// The pipe that tells a child has ended: SIGCHLD writes a byte to it, so a
/// wait for a child can be a wait for a descriptor beside others (poll).
/// -1 until childendfd makes it. Written by the main flow while every
/// signal is held back, read by the handler.
volatile std::sig_atomic_t endedread = -1;
volatile std::sig_atomic_t endedwrite = -1;

void onchildended(int) {
  const int saved = errno;
  const char byte = 0;
  /// A full pipe already says what this byte would.
  if (endedwrite >= 0) (void)!::write(endedwrite, &byte, 1);
  errno = saved;
}

/// Makes the pipe of onchildended; the caller holds every signal back.
bool makeendedpipe() {
  int p[2];
  if (::pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  endedread = p[0];
  endedwrite = p[1];
  return true;
}

int takeplace(int target) {
  int slot = nfree > 0 ? freeplaces[--nfree] : (inuse < maxchildren ? inuse : -1);
  if (slot < 0) return -1;
  running[slot] = target;
  if (slot == inuse) inuse = inuse + 1;
  return slot;
}

void freeplace(int slot) {
  if (slot < 0) return;
  running[slot] = 0;
  freeplaces[nfree++] = slot;
}

bool placeleft() { return nfree > 0 || inuse < maxchildren; }

/// The number of children in the table.
int runningcount() { return inuse - nfree; }

/// The place of a child started here, -1 for any other child (one this
/// process adopted).
int placeof(pid_t pid) {
  for (int i = 0; i < inuse; ++i)
    if (running[i] == pid || running[i] == -pid) return i;
  return -1;
}

/// Passes the signal on, then runs the program's own handler.
void onstop(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  /// Codes above zero come from the kernel: the terminal, which sent the
  /// signal to its whole foreground group, children in this group included.
  const bool sentbyprocess = info == nullptr || info->si_code <= 0;
  for (int i = 0; i < inuse; ++i) {
    const int target = running[i];
    if (target < 0 || (target > 0 && sentbyprocess)) ::kill(target, sig);
  }
  laststop = sig;
  stopscaught = stopscaught + 1;
  errno = saved;
  if (programhandler != nullptr) programhandler(sig);
}

/// Children share this process's group only in an interactive run: there
/// the terminal sends Ctrl-C to the whole group and a command may read the
/// terminal. Everywhere else a child leads a group of its own, and what it
/// starts can be reached through it.
bool owngroups() {
  static const bool own = [] {
    const pid_t foreground = ::tcgetpgrp(0);
    return foreground == -1 || foreground != ::getpgrp();
  }();
  return own;
}

// ---- Program search ---------------------------------------------------------

/// The file found for each program name, valid while PATH has the value
/// it had when the search was made.
struct programcache {
  bool hasPATH = false;
  std::string PATH;
  std::unordered_map<std::string, std::string> found;
};

programcache& cache() {
  static programcache c;
  return c;
}

/// PATH as the search sees it; an unset PATH is the system's default.
std::string searchpath() {
  std::string value;
  if (!getenv("PATH", value)) value = "/bin:/usr/bin";
  return value;
}

/// What the child does between its start and the exec, all of it made
/// ready before the start: the child shares this process's memory and may
/// only make system calls.
struct startplan {
  char* const* envp = nullptr;
  bool owngroup = false;
  int fds[3] = {-1, -1, -1};
  /// The stop signals that take their default action in the child.
  int ndefault = 0;
  int defaults[nstops] = {};
  struct sigaction deflt {};
  sigset_t mask;  ///< the child's signal mask
};

/// Starts `file` with vfork and execve; 0 or the errno of the exec. The
/// caller holds every signal back: until its exec the child would run this
/// process's handlers in this process's memory. The child puts its stop
/// signals to their default and takes the mask of the start before the
/// exec; the caller lets the signals go once the child is in the table.
int startfile(const char* file, char* const* argv, const startplan& plan, pid_t& pid) {
  volatile int execerr = 0;
  pid = ::vfork();
  if (pid == 0) {
    for (int i = 0; i < plan.ndefault; ++i) ::sigaction(plan.defaults[i], &plan.deflt, nullptr);
    if (plan.owngroup) ::setpgid(0, 0);
    for (int i = 0; i < 3; ++i)
      if (plan.fds[i] >= 0 && plan.fds[i] != i) ::dup2(plan.fds[i], i);
    ::sigprocmask(SIG_SETMASK, &plan.mask, nullptr);
    ::execve(file, argv, plan.envp);
    /// The parent goes on only after this: the errno is its to read.
    execerr = errno;
    ::_exit(127);
  }
  if (pid < 0) return errno;
  if (execerr == 0) return 0;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  pid = 0;
  return execerr;
}

/// A file without the mark of a binary or a "#!" line runs through the
/// shell, as execvp runs it.
int startorscript(const char* file, char* const* argv, const startplan& plan, pid_t& pid) {
  int err = startfile(file, argv, plan, pid);
  if (err != ENOEXEC) return err;
  std::vector<char*> args;
  args.push_back(const_cast<char*>("/bin/sh"));
  args.push_back(const_cast<char*>(file));
  if (argv[0] != nullptr)
    for (char* const* a = argv + 1; *a != nullptr; ++a) args.push_back(*a);
  args.push_back(nullptr);
  return startfile("/bin/sh", args.data(), plan, pid);
}

/// The remembered files, emptied when PATH has changed.
programcache& currentcache(const std::string& path) {
  programcache& c = cache();
  if (!c.hasPATH || c.PATH != path) {
    c.found.clear();
    c.PATH = path;
    c.hasPATH = true;
  }
  return c;
}

/// Starts `name` as execvp would: a name holding '/' is the file itself;
/// otherwise each element of PATH is tried in turn (an empty one is the
/// current directory), passing over those where no such file is, and the
/// first that holds the program runs it. 0 or the errno execvp would give.
int startsearched(const std::string& name, char* const* argv, const startplan& plan, pid_t& pid) {
  if (name.empty()) return ENOENT;
  if (name.find('/') != std::string::npos) return startorscript(name.c_str(), argv, plan, pid);
  if (name.size() > NAME_MAX) return ENAMETOOLONG;

  const std::string path = searchpath();
  programcache& c = currentcache(path);
  auto known = c.found.find(name);
  if (known != c.found.end()) {
    int err = startorscript(known->second.c_str(), argv, plan, pid);
    if (err == 0) return 0;
    /// The file went away or changed: search again.
    c.found.erase(known);
  }

  bool denied = false;
  std::string candidate;
  for (std::string::size_type at = 0;;) {
    std::string::size_type end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const std::string element = path.substr(at, end - at);
    candidate = element.empty() ? name : element + "/" + name;
    /// A candidate that is not there is passed over without a start; the
    /// errors are those the start would give.
    struct stat st;
    int err = ::stat(candidate.c_str(), &st) == 0 ? 0 : errno;
    if (err == 0) err = startorscript(candidate.c_str(), argv, plan, pid);
    switch (err) {
      case 0:
        /// A relative element depends on the current directory.
        if (!element.empty() && element[0] == '/') c.found.emplace(name, candidate);
        return 0;
      case EACCES:
        denied = true;
        break;
      case ENOENT:
      case ESTALE:
      case ENOTDIR:
      case ENODEV:
      case ETIMEDOUT:
        break;
      default:
        return err;
    }
    if (end == path.size()) break;
    at = end + 1;
  }
  return denied ? EACCES : ENOENT;
}

childstatus statusof(int wstatus) {
  childstatus result;
  result.started = true;
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    result.signal = WTERMSIG(wstatus);
    result.bysigint = result.signal == SIGINT;
    result.status = 128 + result.signal;
  } else {
    result.status = -1;
  }
  return result;
}

// ---- What a command leaves behind ------------------------------------------

/// How long what a command left behind has to end after SIGTERM before
/// SIGKILL follows, and then to be gone.
constexpr long gracems = 200;

/// Reaps a child that has ended (it is a zombie: the wait returns at once).
void reapended(pid_t pid) {
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
}

/// A grace time, and waiting within it for a child to end. SIGCHLD is held
/// back meanwhile, so that its arrival between a look at the children and
/// the wait is not lost; the stop signals still come through.
class graceperiod {
 public:
  graceperiod() {
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &chld, &old);
    restart();
  }
  ~graceperiod() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
  graceperiod(const graceperiod&) = delete;
  graceperiod& operator=(const graceperiod&) = delete;

  void restart() {
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_nsec += gracems * 1000000L;
    end.tv_sec += end.tv_nsec / 1000000000L;
    end.tv_nsec %= 1000000000L;
  }
  bool over() const {
    timespec left;
    return !remaining(left);
  }
  /// Until a child ends (or another signal comes) or the time is over.
  void wait() const {
    timespec left;
    if (!remaining(left)) return;
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigtimedwait(&chld, nullptr, &left);
  }

 private:
  bool remaining(timespec& left) const {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    left.tv_sec = end.tv_sec - now.tv_sec;
    left.tv_nsec = end.tv_nsec - now.tv_nsec;
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000L;
      left.tv_sec -= 1;
    }
    return left.tv_sec > 0 || (left.tv_sec == 0 && left.tv_nsec > 0);
  }
  timespec end{};
  sigset_t old;
};

/// Reaps the adopted children of `group` that have ended.
void reapgroup(pid_t group) {
  for (;;) {
    siginfo_t info;
    info.si_pid = 0;
    int rc = ::waitid(P_PGID, static_cast<id_t>(group), &info, WEXITED | WNOHANG | WNOWAIT);
    if (rc != 0 && errno == EINTR) continue;
    /// A command that moved into this group is left to its own wait.
    if (rc != 0 || info.si_pid == 0 || placeof(info.si_pid) >= 0) return;
    reapended(info.si_pid);
  }
}

/// Ends what is left of the process group of a command that led it and
/// has been reaped. The group was sent SIGTERM while the command was not
/// yet reaped; after that its id stays this group's as long as a member is
/// left, and only in the moment between a look at the group and SIGKILL
/// could the last one go and the id be taken again. The members have been
/// adopted by now, or will be when their parent in the group ends, so
/// their end is waited for as a child's.
void endgroup(pid_t group) {
  graceperiod grace;
  bool killed = false;
  for (;;) {
    reapgroup(group);
    if (::kill(-group, 0) != 0) return;
    if (grace.over()) {
      /// A member that is not this process's child, or one that does not
      /// end even on SIGKILL, is not waited for any longer.
      if (killed) return;
      ::kill(-group, SIGKILL);
      killed = true;
      grace.restart();
      continue;
    }
    grace.wait();
  }
}

/// The children of this process: those it started and those it adopted.
void listchildren(std::vector<pid_t>& out) {
  out.clear();
#ifdef __linux__
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (const dirent* e = ::readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    const std::string name = std::string("/proc/self/task/") + e->d_name + "/children";
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string text;
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    pid_t pid = 0;
    for (char ch : text + " ") {
      if (ch >= '0' && ch <= '9') {
        pid = pid * 10 + (ch - '0');
      } else if (pid != 0) {
        out.push_back(pid);
        pid = 0;
      }
    }
  }
  ::closedir(tasks);
#endif
}

/// Ends the adopted children (their parents in the command have ended)
/// that `reach` maps to what to signal: the pid, the negated process
/// group, or 0 to leave it. What they started is adopted in turn as they
/// end, and ended too: SIGTERM first, SIGKILL once the grace is over.
template <typename fn>
void endchildren(fn reach) {
  graceperiod grace;
  int sig = SIGTERM;
  std::vector<pid_t> children, sent;
  for (;;) {
    listchildren(children);
    bool left = false;
    for (pid_t pid : children) {
      /// A command that still runs is waited for by its own wait.
      if (placeof(pid) >= 0) continue;
      int wstatus = 0;
      if (::waitpid(pid, &wstatus, WNOHANG) == pid) continue;
      const pid_t target = reach(pid);
      if (target == 0) continue;
      left = true;
      if (std::find(sent.begin(), sent.end(), target) != sent.end()) continue;
      ::kill(target, sig);
      sent.push_back(target);
    }
    if (!left) return;
    if (grace.over()) {
      if (sig == SIGKILL) return;
      sig = SIGKILL;
      sent.clear();
      grace.restart();
      continue;
    }
    grace.wait();
  }
}

/// Ends what the commands left behind in this process's own group (where
/// they run in an interactive run): the adopted children in it. Nothing
/// else in the group (this process, a program its output is piped to) is
/// signalled.
void endadopted() {
  const pid_t group = ::getpgrp();
  /// One that left the group is out of reach, as in every other run.
  endchildren([group](pid_t pid) { return ::getpgid(pid) == group ? pid : 0; });
}

/// Ends what the commands left behind that is still running in this
/// process's session: the adopted children with the process groups they
/// are in, what the commands of a copy of this process left included. In
/// this process's own group (an interactive run) only the adopted
/// processes themselves are signalled. A process that started a session
/// of its own (a daemon) is left alone.
void endsession() {
  const pid_t own = ::getpgrp();
  const pid_t session = ::getsid(0);
  endchildren([own, session](pid_t pid) -> pid_t {
    if (::getsid(pid) != session) return 0;
    const pid_t group = ::getpgid(pid);
    if (group < 0) return 0;
    return group == own ? pid : -group;
  });
}

/// Frees the place of a child that has ended, then reaps it. Until then it
/// is a zombie that keeps its pid, so a signal passed on meanwhile can
/// reach no other process. The handler may run in between: it reads a
/// place either in use or free, and either is harmless.
///
/// After a stop signal, what the child left behind is ended next.
childstatus reap(child& c) {
  const bool stopping = stopscaught != 0 && c.slot >= 0;
  const bool leader = c.slot >= 0 && running[c.slot] < 0;
  if (stopping && leader) ::kill(-c.pid, SIGTERM);
  int wstatus = 0;
  pid_t w;
  freeplace(c.slot);
  c.slot = -1;
  do {
    w = ::waitpid(c.pid, &wstatus, 0);
  } while (w < 0 && errno == EINTR);
  if (stopping) {
    if (leader) endgroup(c.pid);
    else endadopted();
  }
  if (w < 0) {
    childstatus result;
    result.started = true;
    result.status = -1;
    result.err = errno;
    return result;
  }
  return statusof(wstatus);
}

/// Adopts what the commands leave behind, so that this process can wait
/// for it, and lets no inherited disposition of SIGCHLD take the exit
/// statuses of its children away. Once per process: a copy made by fork
/// (a test's) is no subreaper until it says so itself.
void adoptorphans() {
  static pid_t done = 0;
  const pid_t self = ::getpid();
  if (done == self) return;
  done = self;
#ifdef __linux__
  ::prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L);
#endif
  struct sigaction sa {};
  if (::sigaction(SIGCHLD, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN) {
    sa.sa_handler = SIG_DFL;
    sa.sa_flags = 0;
    ::sigaction(SIGCHLD, &sa, nullptr);
  }
}

}  // namespace

// ---- Programs -----------------------------------------------------------

std::string programfile(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return executable(name) ? name : std::string();
  const std::string path = searchpath();
  programcache& c = currentcache(path);
  auto known = c.found.find(name);
  if (known != c.found.end() && executable(known->second)) return known->second;
  for (std::string::size_type at = 0;;) {
    std::string::size_type end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const std::string element = path.substr(at, end - at);
    const std::string candidate = element.empty() ? name : element + "/" + name;
    if (executable(candidate)) return candidate;
    if (end == path.size()) return std::string();
    at = end + 1;
  }
}

bool startprogram(const std::vector<std::string>& argv, const childstreams& streams, child& c,
                  int& err) {
  c = child{};
  if (argv.empty()) {
    err = ENOENT;
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  /// Every child has a place: one without would be taken for an adopted
  /// process.
  if (!placeleft()) {
    err = EAGAIN;
    return false;
  }
  adoptorphans();
  const startstate& st = atstart();
  startplan plan;
  plan.envp = environ;
  plan.owngroup = owngroups();
  plan.fds[0] = streams.in;
  plan.fds[1] = streams.out;
  plan.fds[2] = streams.err;
  /// A stop signal ignored at start stays ignored in the child; the others
  /// take their default action there.
  plan.deflt.sa_handler = SIG_DFL;
  sigemptyset(&plan.deflt.sa_mask);
  for (int i = 0; i < nstops; ++i)
    if (!st.ignored[i]) plan.defaults[plan.ndefault++] = stopsignals[i];
  plan.mask = st.mask;

  /// What was written before the child starts appears before its output.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = 0;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  /// The child is in the table before a stop signal can be handled, so
  /// none goes past it.
  err = startsearched(argv[0], args.data(), plan, pid);
  if (err == 0) {
    c.pid = pid;
    c.slot = takeplace(plan.owngroup ? -pid : pid);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  /// A process told to stop starts nothing that runs on: a child started
  /// after a stop signal (its parent was about to start it when the signal
  /// came) is given that signal at once, wherever it came from.
  if (err == 0 && stopscaught != 0) ::kill(plan.owngroup ? -pid : pid, laststop);
  return err == 0;
}

childstatus waitchild(child& c) {
  /// Waits without reaping: the pid stays this child's while a stop signal
  /// may still be passed on to it. Adopted processes that end meanwhile
  /// are reaped on the way.
  for (;;) {
    siginfo_t info;
    info.si_pid = 0;
    int rc = ::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT);
    if (rc != 0 && errno == EINTR) continue;
    if (rc != 0 || info.si_pid == c.pid) break;
    if (placeof(info.si_pid) < 0) {
      reapended(info.si_pid);
      continue;
    }
    /// Another child started here ended first: it is left to its own wait.
    do {
      rc = ::waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOWAIT);
    } while (rc != 0 && errno == EINTR);
    break;
  }
  return reap(c);
}

namespace {

/// The next child started by startprogram that has ended, reaped into
/// `status`: waited for, or with `wait` false only one that has ended
/// already. What ended of the adopted processes meanwhile is reaped and
/// never reported. False when none (adopted processes may still run when
/// no command does).
bool nextended(child& c, childstatus& status, bool wait) {
  if (runningcount() == 0) return false;
  for (;;) {
    siginfo_t info;
    info.si_pid = 0;
    int rc = ::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG));
    if (rc != 0 && errno == EINTR) continue;
    if (rc != 0 || info.si_pid == 0) return false;
    c.pid = info.si_pid;
    c.slot = placeof(c.pid);
    if (c.slot >= 0) break;
    reapended(c.pid);
  }
  status = reap(c);
  return true;
}

}  // namespace

bool waitanychild(child& c, childstatus& status) { return nextended(c, status, true); }

int childendfd() {
  if (endedread >= 0) return endedread;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  if (makeendedpipe()) {
    struct sigaction sa {};
    sa.sa_handler = onchildended;
    sigemptyset(&sa.sa_mask);
    /// Interrupted reads and waits go on, as after a stop signal.
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &sa, nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return endedread;
}

bool endedchild(child& c, childstatus& status) {
  /// Emptied first: a child that ends after the look below writes again.
  if (endedread >= 0) {
    char buf[64];
    while (::read(endedread, buf, sizeof buf) > 0) {
    }
  }
  return nextended(c, status, false);
}

std::size_t waitreadable(const std::vector<int>& fds) {
  std::vector<struct pollfd> p;
  p.reserve(fds.size());
  for (int fd : fds) p.push_back({fd, POLLIN, 0});
  for (;;) {
    const int n = ::poll(p.data(), p.size(), -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fds.size();
    for (std::size_t i = 0; i < p.size(); ++i)
      if (p[i].revents != 0) return i;
  }
}

bool forkcopy(child& c, int& err) {
  c = child{};
  if (!placeleft()) {
    err = EAGAIN;
    return false;
  }
  const bool own = owngroups();
  /// What was written before is written once, by the original.
  std::fflush(stdout);
  std::fflush(stderr);
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  const pid_t original = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
#ifdef __linux__
    /// The copy ends with the original, killed or not, as after a stop
    /// signal sent to it: what it runs is ended and waited for. An
    /// original that ended before the copy asked is found by its pid.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM, 0L, 0L, 0L);
    if (::getppid() != original) ::kill(::getpid(), SIGTERM);
#else
    (void)original;
#endif
    /// The children in the table, and the pipe that tells of their end,
    /// are the original's.
    inuse = 0;
    nfree = 0;
    if (own) ::setpgid(0, 0);
    if (endedread >= 0) {
      ::close(endedread);
      ::close(endedwrite);
      endedread = -1;
      endedwrite = -1;
      makeendedpipe();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return true;
  }
  if (pid < 0) {
    err = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return false;
  }
  /// Whichever of the two runs first puts the copy into its own group.
  if (own) ::setpgid(pid, pid);
  c.pid = pid;
  c.slot = takeplace(own ? -pid : pid);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (stopscaught != 0) ::kill(own ? -pid : pid, laststop);
  return true;
}

void endleftovers() {
  if (stopscaught == 0) return;
  endsession();
}

childstatus runprogram(const std::vector<std::string>& argv) {
  child c;
  int err = 0;
  if (!startprogram(argv, childstreams{}, c, err)) {
    childstatus result;
    result.status = -1;
    result.err = err;
    return result;
  }
  return waitchild(c);
}

childstatus runshell(const std::string& line) { return runprogram({"/bin/sh", "-c", line}); }

std::string errortext(int err) { return std::strerror(err); }

int processors() {
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int>(n);
}

int anonymousfile(const std::string& dir) {
  const std::string where = dir.empty() ? std::string(".") : dir;
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  /// Not every file system has unnamed files: then a named one, removed at
  /// once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  std::string name = where + "/mkXXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::unlink(name.c_str());
  return fd;
}

bool samefile(int fd1, int fd2) {
  struct stat a, b;
  return ::fstat(fd1, &a) == 0 && ::fstat(fd2, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// ---- Stop signals ---------------------------------------------------------

void catchstops(stophandler handler) {
  const startstate& st = atstart();
  programhandler = handler;
  struct sigaction sa {};
  sa.sa_sigaction = onstop;
  sa.sa_mask = stopset();
  /// Interrupted reads and waits go on: the handler passes the signal on
  /// and sets a flag or ends the process.
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  for (int i = 0; i < nstops; ++i)
    if (!st.ignored[i]) ::sigaction(stopsignals[i], &sa, nullptr);
}

long readinput(int fd, char* buf, std::size_t size, const volatile std::sig_atomic_t& stop) {
  /// The flag is looked at with the stop signals held back, and ppoll lets
  /// them in only while it waits: a signal cannot slip in between.
  const sigset_t stops = stopset();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  sigset_t waiting = old;
  for (int sig : stopsignals) sigdelset(&waiting, sig);
  long result = -1;
  for (;;) {
    if (stop) {
      errno = EINTR;
      break;
    }
    struct pollfd p {fd, POLLIN, 0};
    int n = ::ppoll(&p, 1, nullptr, &waiting);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result = ::read(fd, buf, size);
    if (result < 0 && errno == EINTR) continue;
    break;
  }
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return result;
}

bool ignoredatstart(int sig) {
  const startstate& st = atstart();
  for (int i = 0; i < nstops; ++i)
    if (stopsignals[i] == sig) return st.ignored[i];
  return false;
}

}  // namespace host
