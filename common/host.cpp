// The platform layer on a POSIX host: environment, files, the current
// directory, the clock and the standard streams. Child processes and the
// stop signals are in host_process.cpp.
#include "host.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace host {

// ---- Environment --------------------------------------------------------

bool getenv(const std::string& name, std::string& value) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return false;
  // Copied at once, because a later setenv or unsetenv may invalidate v. A variable set to nothing
  // still counts as found.
  value = v;
  return true;
}

bool setenv(const std::string& name, const std::string& value) {
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool putenv(const std::string& entry) {
  // Only the first '=' splits: "A=b=c" sets A to "b=c", and "A=" sets it to the empty text.
  std::string::size_type eq = entry.find('=');
  if (eq == std::string::npos) return false;
  return setenv(entry.substr(0, eq), entry.substr(eq + 1));
}

void unsetenv(const std::string& name) { ::unsetenv(name.c_str()); }

std::vector<std::string> environment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  return entries;
}

// ---- Files --------------------------------------------------------------

bool exists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

bool isdirectory(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

filetime_t filetimeof(std::int64_t seconds, long nanos) {
  /// The seconds that still fit with any nanoseconds added.
  constexpr std::int64_t first = NOTIME / onesecond, last = LASTTIME / onesecond - 1;
  if (seconds <= first) return NOTIME + 1;
  if (seconds > last) return LASTTIME;
  return seconds * onesecond + nanos;
}

filetime_t mtime(const char* name) {
  struct stat st;
  if (::stat(name, &st) != 0) return NOTIME;
  return filetimeof(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

/// Null times: the file system's own clock, so that the file's time is on
/// the scale of the times of the files written just before it.
bool touch(const std::string& name) { return ::utimensat(AT_FDCWD, name.c_str(), nullptr, 0) == 0; }

bool createempty(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

std::FILE* createexclusive(const std::string& name, int& err) {
  // O_EXCL makes an existing name, even a dangling link, fail with EEXIST, the code tmp_create
  // checks for before it picks another name. Mode 0600 keeps the file to its owner.
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (f == nullptr) {
    // Saved first, as close and unlink may overwrite errno.
    err = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return nullptr;
  }
  err = 0;
  return f;
}

bool readfile(const std::string& name, std::string& data, int& err) {
  data.clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  /// Room for the size the file has now and one byte more, so that a file
  /// that has not grown is read in one call and its end seen in a second.
  /// (A directory opens, and its read fails with EISDIR.)
  struct stat st;
  std::size_t have = 0;
  err = ::fstat(fd, &st) == 0 ? 0 : errno;
  // The extra byte also keeps the buffer non-empty for a size of 0, as /proc files report;
  // otherwise doubling would stay at 0 and read would be asked for nothing.
  if (err == 0) data.resize(static_cast<std::size_t>(st.st_size) + 1);
  while (err == 0) {
    if (have == data.size()) data.resize(data.size() * 2);
    ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A read that fails midway yields no data rather than part of it.
  data.resize(err == 0 ? have : 0);
  return err == 0;
}

regularread readregular(const std::string& name, std::string& data, int& err,
                        std::uint64_t limit) {
  data.clear();
  err = 0;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    if (err == ENOENT) return regularread::missing;
    /// A symbolic link is refused with ELOOP (EMLINK on some systems).
    return err == ELOOP || err == EMLINK ? regularread::other : regularread::failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return regularread::failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return regularread::other;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return regularread::toolarge;
  }
  /// As much as the file held when it was opened: a writer that goes on
  /// appending cannot keep the read going.
  data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  while (have < data.size()) {
    const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(err == 0 ? have : 0);
  return err == 0 ? regularread::done : regularread::failed;
}

bool removeentry(const std::string& name) {
  if (::unlink(name.c_str()) == 0) return true;
  if (errno != EISDIR && errno != EPERM) return false;
  return ::rmdir(name.c_str()) == 0;
}

// The stdio buffer has to reach the kernel first, since fsync only covers what is there.
bool syncfile(std::FILE* f) { return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0; }

bool replacefile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// ---- Directory and time -------------------------------------------------

std::string getcwd() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      return buf;
    }
    // ERANGE means the buffer is too short, so it doubles (256, 512 and so on); any other failure,
    // such as a deleted directory, gives the empty text.
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

bool chdir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

/// The fine clock: a file written before this call never has a later time,
/// though the file system may stamp files with a coarser one.
filetime_t now() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return filetimeof(ts.tv_sec, ts.tv_nsec);
}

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
  // Text still buffered belongs to the old target and must leave before descriptor 2 changes.
  std::fflush(stderr);
  ::dup2(1, 2);
}

int nullinput() {
  // Opened on the first call and shared from then on, so a caller must not close it.
  static const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return fd;
}

bool appendto(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int openappend(const std::string& name) {
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int copyout(int fd, std::FILE* out) {
  char buf[65536];
  off_t at = 0;
  // Stays -1 when nothing was copied, otherwise holds the last byte as 0..255, which lets a caller
  // test for a final newline.
  int last = -1;
  for (;;) {
    // pread works at its own offset and leaves the descriptor's position alone, so later writes
    // through fd are not displaced.
    ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::fwrite(buf, 1, static_cast<std::size_t>(n), out);
    last = static_cast<unsigned char>(buf[n - 1]);
    at += n;
  }
  std::fflush(out);
  return last;
}

void emptyfile(int fd) {
  // Truncation does not move the position; without the seek, the next write through a descriptor
  // not opened for appending would land at the old offset and leave zeros before it.
  if (::ftruncate(fd, 0) == 0) ::lseek(fd, 0, SEEK_SET);
}

void closefile(int fd) {
  if (fd >= 0) ::close(fd);
}

bool openpipe(int& readfd, int& writefd) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return false;
  ::fcntl(p[0], F_SETFL, ::fcntl(p[0], F_GETFL) | O_NONBLOCK);
  readfd = p[0];
  writefd = p[1];
  return true;
}

long readnow(int fd, std::string& into) {
  char buf[4096];
  long total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      total += n;
      continue;
    }
    // 0 means the end was reached with nothing left; -1 means nothing to read now, or an error.
    // With 5000 bytes waiting the loop takes 4096 and 904 and returns 5000, and an end met after
    // data shows as 0 on the next call.
    if (n == 0) return total;
    return total > 0 ? total : -1;
  }
}

void setoutput(int out, int err) {
  if (out >= 0 && out != 1) ::dup2(out, 1);
  if (err >= 0 && err != 2) ::dup2(err, 2);
}

bool isterminal(int fd) { return ::isatty(fd) == 1; }

int terminalcolumns(int fd) {
  struct winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return 0;
  return ws.ws_col;
}

// ---- The way out ------------------------------------------------------

void exitnow(int status) {
  endmarks();
  ::_exit(status);
}

int morefiles(int count) {
  struct rlimit lim;
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return count;
  const rlim_t want = static_cast<rlim_t>(count);
  if (lim.rlim_cur < want) {
    // Raises the soft limit no further than the hard one: for a want of 10000 under a hard limit
    // of 4096 it becomes 4096. The second getrlimit reads what really applies, even if setrlimit
    // failed.
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY || lim.rlim_max > want ? want : lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
    ::getrlimit(RLIMIT_NOFILE, &lim);
  }
  if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur > static_cast<rlim_t>(1 << 30)) return 1 << 30;
  return static_cast<int>(lim.rlim_cur);
}

bool readnames(const std::string& dir, std::string& names, int& err) {
  errno = 0;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    err = errno != 0 ? errno : EIO;
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) break;
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    names.append(n).push_back('\0');
  }
  err = errno;
  ::closedir(d);
  return err == 0;
}

void largepages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  /// Only the whole large pages inside the range: the memory around it
  /// may be another's.
  constexpr std::uintptr_t large = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  if (data == nullptr || size < large) return;
  const std::uintptr_t from = (at + large - 1) & ~(large - 1);
  const std::uintptr_t to = (at + size) & ~(large - 1);
  if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

int openfiles() {
  /// The descriptors listed for this process, less the one that lists them.
  DIR* dir = ::opendir("/proc/self/fd");
  // Without the listing, the three standard streams are assumed.
  if (dir == nullptr) return 3;
  int n = 0;
  while (const dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.') ++n;
  ::closedir(dir);
  return n > 0 ? n - 1 : 0;
}

}  // namespace host
