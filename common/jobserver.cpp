// GNU make's jobserver on a POSIX host.
//
// Tokens are read through an opening of the pipe that is this process's
// own and nonblocking: the descriptors handed to children are shared with
// every process of the build, and GNU make 4.3 makes their read side
// nonblocking while others expect it to block. A shared read that blocks
// after another process took the token poll announced would also keep the
// program from seeing a stop signal or a child's end. On Linux a pipe
// inherited as a descriptor is opened again through /proc/self/fd; a fifo
// is opened again by its name.
#include "jobserver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "host.h"

namespace host {

namespace {

constexpr char authprefix[] = "--jobserver-auth=";
constexpr char fdsprefix[] = "--jobserver-fds=";
constexpr char fifoprefix[] = "fifo:";
/// The byte GNU make fills its pipe with.
constexpr char filltoken = '+';

bool startswith(const std::string& s, const char* prefix, std::string& rest) {
  const std::size_t n = std::strlen(prefix);
  if (s.compare(0, n, prefix) != 0) return false;
  rest = s.substr(n);
  return true;
}

/// A decimal int with an optional '-', nothing else.
bool readint(const std::string& s, int& value) {
  if (s.empty() || s.size() > 12) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

std::string jobserverwhy(const std::string& what) { return "cannot use the jobserver: " + what; }

std::string fdtext(int fd) { return "descriptor " + std::to_string(fd); }

/// The stop signals: those host::catchstops catches.
sigset_t stopset() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);
  return s;
}

void setcloexec(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags < 0) return;
  ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

void setblocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

bool samepipe(const struct stat& a, int fd) {
  struct stat b;
  return ::fstat(fd, &b) == 0 && S_ISFIFO(b.st_mode) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

/// Opens the pipe behind `fd` once more, nonblocking: an opening of this
/// process's own. -1 where the system has no /proc.
int reopen(int fd, const struct stat& st) {
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  const int again = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (again < 0) return -1;
  if (!samepipe(st, again)) {
    ::close(again);
    return -1;
  }
  return again;
}

/// A directory whose name a MAKEFLAGS word carries as it is: GNU make
/// splits MAKEFLAGS at blanks and reads backslashes and '$', ninja splits
/// at blanks and reads nothing.
bool plainname(const std::string& dir) {
  if (dir.empty() || dir[0] != '/') return false;
  for (char c : dir) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("/._-+,@~:=", c) != nullptr;
    if (!plain) return false;
  }
  return true;
}

std::string fifodirectory() {
  std::string dir;
  if (getenv("TMPDIR", dir) && plainname(dir) && isdirectory(dir)) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  return "/tmp";
}

/// 16 hex digits no one can guess.
std::string randomname() {
  unsigned char bytes[8] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof bytes) {
    /// Without a random source the name is only unusual: mkfifo still
    /// refuses a name that exists, so a planted one is never opened.
    static unsigned counter = 0;
    const unsigned long mix = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                              static_cast<unsigned long>(::time(nullptr)) ^ ++counter;
    std::memcpy(bytes, &mix, sizeof mix < sizeof bytes ? sizeof mix : sizeof bytes);
  }
  char text[17];
  for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  return text;
}

/// Room for `tokens` bytes in the pipe, or false.
bool makeroom(int fd, int tokens) {
#ifdef F_GETPIPE_SZ
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  if (size >= tokens) return true;
  return ::fcntl(fd, F_SETPIPE_SZ, tokens) >= tokens;
#else
  (void)fd;
  return tokens <= PIPE_BUF;
#endif
}

}  // namespace

jobserverauth parsejobserverword(const std::string& word) {
  jobserverauth a;
  std::string value;
  bool fdsonly = false;
  if (startswith(word, fdsprefix, value)) {
    fdsonly = true;
  } else if (!startswith(word, authprefix, value)) {
    value = word;
  }
  std::string path;
  if (!fdsonly && startswith(value, fifoprefix, path)) {
    if (path.empty()) return a;
    a.form = jobserverauth::fifo;
    a.path = path;
    return a;
  }
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return a;
  int r = 0, w = 0;
  if (!readint(value.substr(0, comma), r) || !readint(value.substr(comma + 1), w)) return a;
  a.readfd = r;
  a.writefd = w;
  a.form = r < 0 || w < 0 ? jobserverauth::disabled : jobserverauth::pipe;
  return a;
}

// ---- Joining ------------------------------------------------------------

std::unique_ptr<jobserver> jobserver::join(const std::string& word, std::string& error) {
  error.clear();
  const jobserverauth a = parsejobserverword(word);
  std::unique_ptr<jobserver> js(new jobserver);
  js->owner = static_cast<int>(::getpid());
  switch (a.form) {
    case jobserverauth::invalid:
      error = jobserverwhy("'" + word + "' names no jobserver");
      return nullptr;
    case jobserverauth::disabled:
      return nullptr;
    case jobserverauth::pipe: {
      struct stat st[2];
      const int fds[2] = {a.readfd, a.writefd};
      for (int i = 0; i < 2; ++i) {
        if (::fcntl(fds[i], F_GETFD) < 0) {
          error = jobserverwhy(fdtext(fds[i]) + " is not open");
          return nullptr;
        }
        if (::fstat(fds[i], &st[i]) != 0 || !S_ISFIFO(st[i].st_mode)) {
          error = jobserverwhy(fdtext(fds[i]) + " is not a pipe");
          return nullptr;
        }
      }
      if (st[0].st_dev != st[1].st_dev || st[0].st_ino != st[1].st_ino) {
        error = jobserverwhy("descriptors " + std::to_string(a.readfd) + " and " +
                             std::to_string(a.writefd) + " are not one pipe");
        return nullptr;
      }
      const int rmode = ::fcntl(a.readfd, F_GETFL) & O_ACCMODE;
      const int wmode = ::fcntl(a.writefd, F_GETFL) & O_ACCMODE;
      if (rmode == O_WRONLY) {
        error = jobserverwhy(fdtext(a.readfd) + " is not open for reading");
        return nullptr;
      }
      if (wmode == O_RDONLY) {
        error = jobserverwhy(fdtext(a.writefd) + " is not open for writing");
        return nullptr;
      }
      /// Inherited descriptors go on only to the children let to have them.
      setcloexec(a.readfd, true);
      setcloexec(a.writefd, true);
      js->childread = a.readfd;
      js->childwrite = a.writefd;
      js->readfd = reopen(a.readfd, st[0]);
      js->ownsread = js->readfd >= 0;
      if (!js->ownsread) js->readfd = a.readfd;
      return js;
    }
    case jobserverauth::fifo: {
      struct stat st;
      if (::stat(a.path.c_str(), &st) != 0) {
        error = jobserverwhy("cannot open " + a.path + ": " + errortext(errno));
        return nullptr;
      }
      /// Nothing else is opened: opening a device may do something.
      if (!S_ISFIFO(st.st_mode)) {
        error = jobserverwhy(a.path + " is not a fifo");
        return nullptr;
      }
      /// Anyone who may write to it could add tokens, and take them too.
      if ((st.st_mode & S_IWOTH) != 0) {
        error = jobserverwhy(a.path + " is writable by anyone");
        return nullptr;
      }
      int err = 0;
      if (!js->openfifo(a.path, false, err)) {
        error = jobserverwhy(err != 0 ? "cannot open " + a.path + ": " + errortext(err)
                                      : a.path + " is not a fifo");
        return nullptr;
      }
      js->fifo = a.path;
      return js;
    }
  }
  return nullptr;
}

bool jobserver::openfifo(const std::string& path, bool made, int& err) {
  err = 0;
  const int nofollow = made ? O_NOFOLLOW : 0;
  readfd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | nofollow);
  if (readfd < 0) {
    err = errno;
    return false;
  }
  ownsread = true;
  struct stat st;
  if (::fstat(readfd, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  /// A fifo just made is this process's own, with the mode asked for
  /// whatever the umask says, before anything else opens it.
  if (made && st.st_uid != ::geteuid()) return false;
  if (made && ::fchmod(readfd, 0600) != 0) {
    err = errno;
    return false;
  }
  /// The write side opens at once, a reader being there; the read side
  /// children get blocks, as GNU make's documentation promises.
  ownschild = true;
  childwrite = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | nofollow);
  if (childwrite < 0) {
    err = errno;
    return false;
  }
  childread = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | nofollow);
  if (childread < 0) {
    err = errno;
    return false;
  }
  if (!samepipe(st, childwrite) || !samepipe(st, childread)) return false;
  setblocking(childwrite);
  setblocking(childread);
  return true;
}

// ---- Serving ------------------------------------------------------------

std::unique_ptr<jobserver> jobserver::serve(int jobs, std::string& error) {
  error.clear();
  if (jobs < 2) {
    error = "a jobserver needs more than one job slot";
    return nullptr;
  }
  std::unique_ptr<jobserver> js(new jobserver);
  js->owner = static_cast<int>(::getpid());

  const std::string dir = fifodirectory();
  std::string name;
  int err = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = dir + "/jobserver-" + randomname();
    /// Marked first, as every temporary file: a run killed later leaves
    /// the fifo to the next run to remove.
    marktemp(name);
    if (::mkfifo(name.c_str(), 0600) == 0) {
      err = 0;
      break;
    }
    err = errno;
    unmarktemp(name);
    if (err != EEXIST) break;
  }
  if (err == 0) {
    js->fifo = name;
    js->removesfifo = true;
    if (!js->openfifo(name, true, err) && err == 0) err = EEXIST;
  }
  if (err != 0) {
    /// No fifo: a plain pipe serves GNU make 4.3 and this program.
    error = "cannot make the jobserver fifo in " + dir + ": " + errortext(err);
    js.reset(new jobserver);
    js->owner = static_cast<int>(::getpid());
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error = "cannot make the jobserver pipe: " + errortext(errno);
      return nullptr;
    }
    js->childread = fds[0];
    js->childwrite = fds[1];
    js->ownschild = true;
    struct stat st;
    js->readfd = ::fstat(fds[0], &st) == 0 ? reopen(fds[0], st) : -1;
    js->ownsread = js->readfd >= 0;
    if (!js->ownsread) js->readfd = fds[0];
  }

  const int tokens = jobs - 1;
  if (!makeroom(js->childwrite, tokens)) {
    error = "too many job slots for a jobserver: " + std::to_string(jobs);
    return nullptr;
  }
  const std::string fill(static_cast<std::size_t>(tokens), filltoken);
  if (!appendto(js->childwrite, fill)) {
    error = "cannot fill the jobserver pipe: " + errortext(errno);
    /// Nothing was taken: what went in is no one's to give back.
    return nullptr;
  }
  return js;
}

// ---- Tokens ---------------------------------------------------------------

jobserver::~jobserver() {
  const bool mine = owner == static_cast<int>(::getpid());
  if (mine) fit(0);
  if (ownsread) ::close(readfd);
  if (ownschild) {
    ::close(childread);
    ::close(childwrite);
  }
  if (mine && removesfifo) {
    ::unlink(fifo.c_str());
    unmarktemp(fifo);
  }
}

void jobserver::adopt() {
  owner = static_cast<int>(::getpid());
  held.clear();
  removesfifo = false;
}

bool jobserver::readtoken() {
  if (failed) return false;
  if (!ownsread) {
    /// The shared opening may block: it is read only when poll finds a
    /// byte, and another process may still take that byte first.
    struct pollfd p {readfd, POLLIN, 0};
    int n;
    do {
      n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
  }
  for (;;) {
    char c;
    const ssize_t n = ::read(readfd, &c, 1);
    if (n == 1) {
      held.push_back(c);
      return true;
    }
    /// The end of the pipe: every writer is gone, no token will come.
    if (n == 0) {
      failed = true;
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
    failed = true;
    return false;
  }
}

void jobserver::writetoken(char token) {
  for (;;) {
    if (::write(childwrite, &token, 1) == 1) return;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      struct pollfd p {childwrite, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    /// A pipe that cannot be written has no one left to read it either.
    failed = true;
    return;
  }
}

bool jobserver::trytake() { return readtoken(); }

jobserver::taken jobserver::take(const volatile std::sig_atomic_t& stop,
                                 const std::vector<int>& others) {
  /// The flag is looked at with the stop signals held back, and ppoll lets
  /// them in only while it waits: a signal cannot slip in between.
  const sigset_t stops = stopset();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  sigset_t waiting = old;
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, SIGTERM);
  sigdelset(&waiting, SIGHUP);

  std::vector<struct pollfd> fds;
  fds.push_back({readfd, POLLIN, 0});
  for (int fd : others) fds.push_back({fd, POLLIN, 0});
  taken result = taken::broken;
  for (;;) {
    if (stop) {
      result = taken::stopped;
      break;
    }
    if (readtoken()) {
      result = taken::token;
      break;
    }
    if (failed) break;
    const int n = ::ppoll(fds.data(), fds.size(), nullptr, &waiting);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    bool other = false;
    for (std::size_t i = 1; i < fds.size(); ++i) other = other || fds[i].revents != 0;
    if (other) {
      result = taken::other;
      break;
    }
    if (fds[0].revents & POLLNVAL) {
      failed = true;
      break;
    }
  }
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return result;
}

void jobserver::fit(int running) {
  const std::size_t keep = running > 1 ? static_cast<std::size_t>(running - 1) : 0;
  while (held.size() > keep) {
    writetoken(held.back());
    held.pop_back();
  }
}

// ---- Children ---------------------------------------------------------------

std::string jobserver::authword() const {
  return authprefix + std::to_string(childread) + "," + std::to_string(childwrite);
}

std::string jobserver::fifoword() const {
  return fifo.empty() ? std::string() : authprefix + (fifoprefix + fifo);
}

jobserver::inheritance::inheritance(const jobserver* js) : js(js) {
  if (js == nullptr) return;
  setcloexec(js->childread, false);
  setcloexec(js->childwrite, false);
}

jobserver::inheritance::~inheritance() {
  if (js == nullptr) return;
  setcloexec(js->childread, true);
  setcloexec(js->childwrite, true);
}

}  // namespace host
