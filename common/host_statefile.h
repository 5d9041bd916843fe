// The platform calls of the state of the builds: the status of a file (its
// time to the nanosecond and its size), reading a file's bytes in pieces,
// and a log file that several processes append to, one at a time, under a
// lock of the whole file.
#ifndef COMMON_HOST_STATEFILE_H
#define COMMON_HOST_STATEFILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

/// What the state compares of a file: whether it exists, its modification
/// time in nanoseconds since the epoch and its size.
struct filestatus {
  bool exists = false;
  std::int64_t time = 0;
  std::uint64_t size = 0;
  bool operator==(const filestatus&) const = default;
};

/// The status of `name` (a symbolic link is followed). A file that cannot
/// be examined does not exist.
filestatus statusof(const char* name);

/// Reads the regular file `name` from its start, handing each piece to
/// `each`; `status` is its status as open (fstat). False when it cannot be
/// opened or read, or is not a regular file.
bool readpieces(const char* name, void (*each)(void* ctx, const char* data, std::size_t size),
                void* ctx, filestatus& status);

/// A monotonic clock in nanoseconds, for how long something took.
std::int64_t monotonicns();

/// The bytes of a file, mapped into memory read-only (not copied).
class filemap {
 public:
  filemap() = default;
  ~filemap();
  filemap(const filemap&) = delete;
  filemap& operator=(const filemap&) = delete;
  /// Maps the file `path`. 0 or an errno value (ENOENT: no file).
  int open(const std::string& path);
  const char* data() const { return bytes; }
  std::size_t size() const { return length; }

 private:
  friend class lockedfile;
  /// Maps the whole of the open file `fd`.
  int fromfd(int fd);
  void release();
  const char* bytes = nullptr;
  std::size_t length = 0;
  bool mapped = false;
};

/// A file that processes append to, each holding a lock of the whole file
/// while it reads what others added and appends (POSIX record locks, so a
/// lock ends with the process however it ends). A file that is replaced
/// by a rename under the lock is seen by the next lock, which opens the
/// new one.
class lockedfile {
 public:
  lockedfile() = default;
  ~lockedfile();
  lockedfile(const lockedfile&) = delete;
  lockedfile& operator=(const lockedfile&) = delete;

  /// Locks `path`, creating it (mode 0666 less the umask) when it does not
  /// exist. `replaced` is set when the file is not the one locked last
  /// time (it was replaced, or this is the first lock). 0 or an errno value.
  int lock(const std::string& path, bool& replaced);
  /// Opens `path` if it exists, without locking it, so that what is read
  /// from it now and what a later lock finds are known to be one file.
  /// 0 or an errno value.
  int openexisting(const std::string& path);
  /// Maps the whole of the open file into `m`. 0 or an errno value.
  int map(filemap& m) const;
  /// Ends the lock; the file stays open for the next.
  void unlock();
  /// The size of the locked file.
  std::uint64_t size() const;
  /// Reads `length` bytes from `offset` into `out`. 0 or an errno value.
  int read(std::uint64_t offset, std::size_t length, std::string& out) const;
  /// Appends `data` in one write. 0 or an errno value.
  int append(const std::string& data);
  /// Cuts the file to `length` bytes (a torn end is dropped). 0 or errno.
  int truncate(std::uint64_t length);
  /// Forgets the open file (a child of a fork keeps its own).
  void close();

 private:
  int fd = -1;
  bool locked = false;
};

}  // namespace host

#endif
