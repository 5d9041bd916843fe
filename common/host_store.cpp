// The platform calls of a shared store of files on a POSIX host.
#include "host_store.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace host {

// The directory is made first and looked at only when that fails, so two runs racing for one name
// both get true and only the one whose mkdir won sees `made` set. For a directory that was there
// already, `err` still holds EEXIST beside the true result.
bool makedirectory(const std::string& name, unsigned mode, bool& made, int& err) {
  made = false;
  if (::mkdir(name.c_str(), static_cast<mode_t>(mode)) == 0) {
    made = true;
    return true;
  }
  err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  // The name is taken by something that is no directory, and the caller is told that rather than
  // EEXIST.
  if (err == EEXIST) err = ENOTDIR;
  return false;
}

int filemode(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return -1;
  // The mask keeps the set-id and sticky bits too: a directory with mode 1777 gives 01777.
  return static_cast<int>(st.st_mode & 07777);
}

bool writereplace(const std::string& temp, const std::string& name, const std::string& data,
                  int& err, unsigned mode, bool nosync) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
  // Nothing is unlinked here: with O_EXCL the name may be another writer's file.
  if (fd < 0) {
    err = errno;
    return false;
  }
  std::size_t done = 0;
  err = 0;
  while (done < data.size()) {
    // A write may take only part of the data, so `done` moves on by what was taken and the rest is
    // offered again.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on a
  // file without its contents.
  if (err == 0 && !nosync && ::fdatasync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), name.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err == 0;
}

namespace {

void fill(entrystatus& s, const struct stat& st) {
  s.size = static_cast<std::uint64_t>(st.st_size);
  // Two seconds and 5 ns become 2000000005, the same scale as `nowns`.
  s.mtimens = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.regular = S_ISREG(st.st_mode);
  s.directory = S_ISDIR(st.st_mode);
  s.runnable = (st.st_mode & 0111) != 0;
}

}  // namespace

bool filestatus(const std::string& name, entrystatus& s) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return false;
  fill(s, st);
  return true;
}

bool executable(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), X_OK) == 0;
}

bool listdirectory(const std::string& dir, std::vector<entrystatus>& entries, int& err) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    err = errno;
    return false;
  }
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    struct stat st;
    // A link is described itself, so it is neither regular nor a directory. An entry that vanished
    // since it was read is passed over.
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entrystatus s;
    s.name = e->d_name;
    fill(s, st);
    entries.push_back(std::move(s));
  }
  ::closedir(d);
  return true;
}

bool touchnow(const std::string& name) { return ::utimensat(AT_FDCWD, name.c_str(), nullptr, 0) == 0; }

std::int64_t nowns() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long processid() { return static_cast<long>(::getpid()); }

static_assert(sizeof(sigset_t) <= 128, "signalsblocked keeps a sigset_t");

signalsblocked::signalsblocked() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, reinterpret_cast<sigset_t*>(old));
}

signalsblocked::~signalsblocked() {
  // Setting the saved mask, rather than unblocking everything, keeps signals blocked that were
  // blocked before.
  pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(old), nullptr);
}

int lockfile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

void unlock(int fd) {
  // Closing the descriptor drops the lock; the file itself stays for the next run.
  if (fd >= 0) ::close(fd);
}

}  // namespace host
