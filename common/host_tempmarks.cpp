// The marks of the temporary files of a run, on a POSIX host.
//
// Beside the temporary files of a directory, DIR/.tool392-UID holds a
// directory for each run that has temporary files there, named by the pid
// of the process that made it and locked (flock, shared) for as long as
// that process, a copy of it or a program it started lives: the lock goes
// with the last process that holds it, however it ends. In it, one mark (a symbolic link) for
// each temporary name the run took, made before the file is and removed
// after it. A run whose directory nobody holds and whose pid no process
// has any more is gone: what its marks name is its, unless a live run has
// marked the same name, and is removed with the marks.
//
// The end of a run may come in a signal handler (cc392's), so what it does
// is made of system calls alone, on names kept in fixed buffers.
#include "host.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace host {

namespace {

/// The directories of one process's marks: few (TMPDIR, the fifo's /tmp).
constexpr int maxdirs = 8;

struct markdir {
  char dir[PATH_MAX] = {};   ///< where the temporary files are, absolute
  char base[PATH_MAX] = {};  ///< DIR/.tool392-UID
  char run[32] = {};         ///< the name of the run's directory in base: the pid
  pid_t maker = 0;           ///< the process that made `run` and removes it
  int dirfd = -1;            ///< `dir`
  int runfd = -1;            ///< base/run, locked; -1 while this process holds none there
  long marks = 0;            ///< the marks this process made there and still holds
  bool swept = false;        ///< what dead runs left here was looked at
};

markdir dirs[maxdirs];
int ndirs = 0;

bool fits(const char* s, std::size_t room) { return std::strlen(s) < room; }

/// Splits an absolute name at its last '/': the directory ("/" for a name
/// at the top) and the last part.
bool splitname(const std::string& path, std::string& dir, std::string& name) {
  std::string abs = path;
  if (abs.empty()) return false;
  if (abs[0] != '/') {
    const std::string here = getcwd();
    if (here.empty()) return false;
    abs = here + "/" + abs;
  }
  const std::string::size_type slash = abs.rfind('/');
  name = abs.substr(slash + 1);
  dir = slash == 0 ? std::string("/") : abs.substr(0, slash);
  return !name.empty() && name != "." && name != "..";
}

std::string basename(const std::string& dir) {
  return (dir == "/" ? std::string() : dir) + "/.tool392-" + std::to_string(::geteuid());
}

/// A directory of marks may be trusted: a directory (no link to one),
/// this user's, that no one else may write to.
bool trusted(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 022) == 0;
}

/// Calls `each` with every name in the directory `fd` but "." and "..",
/// with system calls alone; stops when `each` says so.
template <typename fn>
void eachentry(int fd, fn each) {
  alignas(8) char buf[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
    if (n <= 0) return;
    for (long at = 0; at < n;) {
      const char* rec = buf + at;
      unsigned short len;
      std::memcpy(&len, rec + 16, sizeof len);
      const char* name = rec + 19;
      at += len;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      if (!each(name)) return;
    }
  }
}

bool alldigits(const char* s) {
  if (*s == '\0') return false;
  for (; *s != '\0'; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

/// True when a run's directory in `basefd` other than `except` marks `name`.
/// The directory is read through an opening of its own: a caller may be
/// reading `basefd` meanwhile.
bool markedelsewhere(int basefd, const char* except, const char* name) {
  bool found = false;
  const int listfd = ::openat(basefd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listfd < 0) return true;
  eachentry(listfd, [&](const char* run) {
    if (std::strcmp(run, except) == 0) return true;
    const int fd = ::openat(basefd, run, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st;
    found = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(fd);
    return !found;
  });
  ::close(listfd);
  return found;
}

/// Removes the marks of the run directory `runfd` (named `run` in
/// `basefd`), with what they name in `dirfd` when `files` is set and no
/// other run marks it too; then the run directory.
void clearrun(int dirfd, int basefd, int runfd, const char* run, bool files) {
  /// Names are removed while the directory is read: read it again until
  /// nothing is left, at most a few times.
  for (int round = 0; round < 4; ++round) {
    bool any = false;
    eachentry(runfd, [&](const char* name) {
      any = true;
      struct stat st;
      if (files && ::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
          !markedelsewhere(basefd, run, name))
        ::unlinkat(dirfd, name, 0);
      ::unlinkat(runfd, name, 0);
      return true;
    });
    if (!any) break;
  }
  ::unlinkat(basefd, run, AT_REMOVEDIR);
}

/// What runs that are gone left in the directory of `d`.
void sweep(markdir& d) {
  d.swept = true;
  const int basefd = ::open(d.base, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (basefd < 0) return;
  if (trusted(basefd)) {
    eachentry(basefd, [&](const char* run) {
      if (!alldigits(run)) return true;
      const int fd = ::openat(basefd, run, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return true;
      /// Held: its run lives. Free, with a process of its pid: it may be a
      /// run that has just made it, or the pid is another's by now; it is
      /// looked at again once that process is gone.
      const long pid = std::strtol(run, nullptr, 10);
      const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      const bool alive = pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
      if (!held && !alive && trusted(fd)) clearrun(d.dirfd, basefd, fd, run, true);
      ::close(fd);
      return true;
    });
  }
  ::close(basefd);
  ::rmdir(d.base);
}

markdir* finddir(const std::string& dir) {
  for (int i = 0; i < ndirs; ++i)
    if (dir == dirs[i].dir) return &dirs[i];
  return nullptr;
}

/// The entry of `dir`, made when there is none (in the place of one where
/// this process holds no marks, when the table is full); nullptr when the
/// name does not fit or every place holds marks.
markdir* entryfor(const std::string& dir) {
  if (markdir* d = finddir(dir)) return d;
  const std::string base = basename(dir);
  if (!fits(dir.c_str(), PATH_MAX) || !fits(base.c_str(), PATH_MAX)) return nullptr;
  int place = ndirs;
  if (place == maxdirs) {
    for (place = 0; place < maxdirs && dirs[place].runfd >= 0; ++place) {
    }
    if (place == maxdirs) return nullptr;
    ::close(dirs[place].dirfd);
    --ndirs;
    dirs[place] = dirs[ndirs];
    place = ndirs;
  }
  markdir& d = dirs[place];
  d = markdir{};
  std::strcpy(d.dir, dir.c_str());
  std::strcpy(d.base, base.c_str());
  d.dirfd = ::open(d.dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d.dirfd < 0) return nullptr;
  ++ndirs;
  return &d;
}

/// Makes this process's run directory in `d` and locks it. Another run
/// that ends may remove the base directory meanwhile: then it is made
/// again.
bool openrun(markdir& d) {
  if (d.runfd >= 0) return true;
  std::snprintf(d.run, sizeof d.run, "%ld", static_cast<long>(::getpid()));
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (::mkdir(d.base, 0700) != 0 && errno != EEXIST) return false;
    const int basefd = ::open(d.base, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (basefd < 0) continue;
    if (!trusted(basefd)) {
      ::close(basefd);
      return false;
    }
    if (::mkdirat(basefd, d.run, 0700) != 0 && errno != EEXIST) {
      ::close(basefd);
      continue;
    }
    /// Not closed on exec: every program the run starts holds the lock
    /// too, so a run that was killed is not taken for gone while one of
    /// its commands (or what that left running) may still write to its
    /// files.
    const int fd = ::openat(basefd, d.run, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    ::close(basefd);
    if (fd < 0) continue;
    if (!trusted(fd) || ::flock(fd, LOCK_SH) != 0) {
      ::close(fd);
      return false;
    }
    d.runfd = fd;
    d.maker = ::getpid();
    return true;
  }
  return false;
}

/// Gives up the run directory of `d` once this process holds no mark
/// there: removed when nothing else is in it (a copy's marks may be).
void closerun(markdir& d) {
  if (d.runfd < 0 || d.marks > 0 || d.maker != ::getpid()) return;
  const int basefd = ::open(d.base, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (basefd < 0) return;
  if (::unlinkat(basefd, d.run, AT_REMOVEDIR) == 0) {
    ::close(d.runfd);
    d.runfd = -1;
    ::rmdir(d.base);
  }
  ::close(basefd);
}

}  // namespace

bool marktemp(const std::string& path) {
  std::string dir, name;
  if (!splitname(path, dir, name)) return true;
  /// A run that ends normally takes its marks away at its exit.
  static pid_t registered = 0;
  if (registered != ::getpid()) {
    registered = ::getpid();
    std::atexit(endmarks);
  }
  markdir* d = entryfor(dir);
  if (d == nullptr) return true;
  if (!d->swept) sweep(*d);
  if (!openrun(*d)) return true;
  if (::symlinkat(name.c_str(), d->runfd, name.c_str()) == 0) {
    ++d->marks;
    return true;
  }
  return errno != EEXIST;
}

void unmarktemp(const std::string& path) {
  std::string dir, name;
  if (!splitname(path, dir, name)) return;
  markdir* d = finddir(dir);
  if (d == nullptr || d->runfd < 0) return;
  if (::unlinkat(d->runfd, name.c_str(), 0) != 0) return;
  if (d->marks > 0) --d->marks;
  closerun(*d);
}

void sweepleftovers(const std::string& dir) {
  std::string abs = dir.empty() ? getcwd() : dir;
  if (abs.empty()) return;
  if (abs[0] != '/') abs = getcwd() + "/" + abs;
  while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
  markdir* d = entryfor(abs);
  if (d != nullptr && !d->swept) sweep(*d);
}

void endmarks() {
  const pid_t self = ::getpid();
  for (int i = 0; i < ndirs; ++i) {
    markdir& d = dirs[i];
    if (d.runfd < 0 || d.maker != self) continue;
    const int basefd = ::open(d.base, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (basefd >= 0) {
      clearrun(d.dirfd, basefd, d.runfd, d.run, false);
      ::close(basefd);
    }
    ::close(d.runfd);
    d.runfd = -1;
    d.marks = 0;
    ::rmdir(d.base);
  }
}

}  // namespace host
