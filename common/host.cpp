// The platform layer on a POSIX host.
#include "host.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host {

namespace {

/// Whether SIGINT was ignored when the process started: asked once,
/// before anything here changes the disposition.
bool startedignoringinterrupt() {
  static const bool ignored = [] {
    struct sigaction old {};
    if (sigaction(SIGINT, nullptr, &old) != 0) return false;
    return old.sa_handler == SIG_IGN;
  }();
  return ignored;
}

/// Takes the answer at start-up, before main can change the disposition.
[[maybe_unused]] const bool interruptprobe = startedignoringinterrupt();

void setinterrupt(void (*action)(int)) {
  startedignoringinterrupt();
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  /// Restart interrupted reads and waits: the handlers only set a flag
  /// or end the process.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

/// Reads the errno a failed exec sent through the pipe; false when the
/// exec succeeded (the pipe closed with nothing written).
bool readexecerror(int fd, int& err) {
  int value = 0;
  std::size_t got = 0;
  auto* p = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    ssize_t n = ::read(fd, p + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != sizeof value) return false;
  err = value;
  return true;
}

}  // namespace

bool interruptignoredatstart() { return startedignoringinterrupt(); }

// ---- Programs -----------------------------------------------------------

childstatus runprogram(const std::vector<std::string>& argv) {
  childstatus result;
  result.status = -1;
  if (argv.empty() || argv[0].empty()) {
    result.err = ENOENT;
    return result;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const bool keepignored = startedignoringinterrupt();

  int fds[2];
  if (::pipe(fds) != 0) {
    result.err = errno;
    return result;
  }
  /// A successful exec closes the write end, so the parent reads nothing.
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  /// What was written before the child starts appears before its output.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) {
    result.err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    struct sigaction sa {};
    sa.sa_handler = keepignored ? SIG_IGN : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    ::execvp(args[0], args.data());
    int e = errno;
    ssize_t n = ::write(fds[1], &e, sizeof e);
    (void)n;
    ::_exit(127);
  }
  ::close(fds[1]);
  int err = 0;
  bool failed = readexecerror(fds[0], err);
  ::close(fds[0]);

  int wstatus = 0;
  pid_t w;
  do {
    w = ::waitpid(pid, &wstatus, 0);
  } while (w < 0 && errno == EINTR);
  if (failed) {
    result.err = err;
    return result;
  }
  result.started = true;
  if (w < 0) {
    result.status = -1;
    result.err = errno;
  } else if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    result.signal = WTERMSIG(wstatus);
    result.bysigint = result.signal == SIGINT;
    result.status = 128 + result.signal;
  }
  return result;
}

childstatus runshell(const std::string& line) {
  return runprogram({"/bin/sh", "-c", line});
}

std::string errortext(int err) { return std::strerror(err); }

// ---- Environment --------------------------------------------------------

bool getenv(const std::string& name, std::string& value) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return false;
  value = v;
  return true;
}

bool setenv(const std::string& name, const std::string& value) {
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool putenv(const std::string& entry) {
  std::string::size_type eq = entry.find('=');
  if (eq == std::string::npos) return false;
  return setenv(entry.substr(0, eq), entry.substr(eq + 1));
}

void unsetenv(const std::string& name) { ::unsetenv(name.c_str()); }

// ---- Files --------------------------------------------------------------

bool exists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

bool isdirectory(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

filetime_t mtime(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return NOTIME;
  return static_cast<filetime_t>(st.st_mtime);
}

bool touch(const std::string& name) { return ::utimes(name.c_str(), nullptr) == 0; }

bool createempty(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

std::FILE* createexclusive(const std::string& name, int& err) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (f == nullptr) {
    err = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return nullptr;
  }
  err = 0;
  return f;
}

// ---- Directory and time -------------------------------------------------

std::string getcwd() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

bool chdir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

filetime_t now() { return static_cast<filetime_t>(std::time(nullptr)); }

void nowms(std::uint32_t& seconds, std::uint32_t& millis) {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  seconds = static_cast<std::uint32_t>(ts.tv_sec);
  millis = static_cast<std::uint32_t>(ts.tv_nsec / 1000000);
}

// ---- Streams ------------------------------------------------------------

void joinstderr() {
  /// Two descriptors of one open file already share everything, and two
  /// separate openings of one file would overwrite each other's output,
  /// so standard error always becomes a copy of standard output.
  struct stat st;
  if (::fstat(1, &st) != 0) return;
  std::fflush(stderr);
  ::dup2(1, 2);
}

// ---- The console interrupt ----------------------------------------------

void catchinterrupt(interrupthandler handler) { setinterrupt(handler); }

bool ignoreinterrupt() {
  startedignoringinterrupt();
  struct sigaction sa {};
  struct sigaction old {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  if (sigaction(SIGINT, &sa, &old) != 0) return false;
  return old.sa_handler == SIG_IGN;
}

void defaultinterrupt() { setinterrupt(SIG_DFL); }

void exitnow(int status) { ::_exit(status); }

}  // namespace host
