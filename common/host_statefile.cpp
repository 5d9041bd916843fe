// The platform calls of the state of the builds, on POSIX.
#include "host_statefile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

filestatus statusfrom(const struct stat& st) {
  filestatus s;
  s.exists = true;
  // The cast comes before the multiplication, so the product is computed in 64 bits: 2 s and 5 ns
  // give 2000000005.
  s.time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.size = static_cast<std::uint64_t>(st.st_size);
  return s;
}

}  // namespace

filestatus statusof(const char* name) {
  struct stat st;
  // The default status has time and size 0, so two failed lookups compare equal.
  if (::stat(name, &st) != 0) return {};
  return statusfrom(st);
}

// `status` is filled before the first piece is handed over. An empty file gives true without a
// call of `each`; a read error midway gives false after earlier pieces were delivered. The buffer
// is reused, so `each` must copy what it wants to keep.
bool readpieces(const char* name, void (*each)(void*, const char*, std::size_t), void* ctx,
                filestatus& status) {
  /// Without blocking: a fifo in the place of a file is not waited for.
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) status = statusfrom(st);
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    each(ctx, buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

std::int64_t monotonicns() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

filemap::~filemap() { release(); }

void filemap::release() {
  if (mapped) ::munmap(const_cast<char*>(bytes), length);
  bytes = nullptr;
  length = 0;
  mapped = false;
}

// The mapping outlives `fd`, which stays the caller's to close. On failure the map is left empty.
int filemap::fromfd(int fd) {
  release();
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  length = static_cast<std::size_t>(st.st_size);
  /// An empty file maps to nothing.
  if (length == 0) return 0;
  void* p = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) {
    length = 0;
    return errno;
  }
  bytes = static_cast<const char*>(p);
  mapped = true;
  return 0;
}

int filemap::open(const std::string& path) {
  release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int err = fromfd(fd);
  ::close(fd);
  return err;
}

// Uses the descriptor already open: closing a second one for the same file would end this
// process's record locks on it.
int lockedfile::map(filemap& m) const { return fd < 0 ? EBADF : m.fromfd(fd); }

lockedfile::~lockedfile() { close(); }

void lockedfile::close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  locked = false;
}

// A descriptor kept from an earlier lock or from openexisting is tried first, and `replaced` stays
// false if it still is the file of that name.
int lockedfile::lock(const std::string& path, bool& replaced) {
  replaced = false;
  for (;;) {
    if (fd < 0) {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
      if (fd < 0) return errno;
      replaced = true;
    }
    // The zeroed start and length cover the whole file, including bytes appended later.
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    while (::fcntl(fd, F_SETLKW, &l) != 0) {
      if (errno != EINTR) {
        const int err = errno;
        close();
        return err;
      }
    }
    locked = true;
    /// The file locked is the one of that name still: a run that replaced
    /// it held the lock of the old one.
    struct stat open, named;
    // If inode 11 was renamed over inode 10 while this call waited for 10, the numbers differ: 10
    // is closed, and the next round opens and locks 11 with `replaced` true.
    if (::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino)
      return 0;
    close();
  }
}

int lockedfile::openexisting(const std::string& path) {
  close();
  fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

void lockedfile::unlock() {
  if (fd < 0 || !locked) return;
  struct flock l = {};
  l.l_type = F_UNLCK;
  l.l_whence = SEEK_SET;
  ::fcntl(fd, F_SETLK, &l);
  locked = false;
}

std::uint64_t lockedfile::size() const {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

// Reaching the end early is no error: 8 bytes asked at offset 6 of a 10-byte file give 4 and
// return 0. Callers must check the size of `out`.
int lockedfile::read(std::uint64_t offset, std::size_t length, std::string& out) const {
  out.resize(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return 0;
}

// A short write is continued with the rest, and O_APPEND puts each part at the current end. An
// error can leave a part of `data` in the file.
int lockedfile::append(const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int lockedfile::truncate(std::uint64_t length) {
  return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

}  // namespace host
