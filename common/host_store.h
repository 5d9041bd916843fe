// The platform calls of a store of files shared by several runs at once:
// directories made with a mode, entries written under a name of their own
// and renamed into place, their sizes and times listed, a lock that one
// run at a time holds. Kept apart from host.h, which the programs' every
// other part uses.
#ifndef COMMON_HOST_STORE_H
#define COMMON_HOST_STORE_H

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// Makes the directory `name` with `mode` (less the umask); true when it
/// was made or is a directory already. `made` tells which.
bool makedirectory(const std::string& name, unsigned mode, bool& made, int& err);

/// The mode bits (0777) of `name`; -1 when it cannot be examined.
int filemode(const std::string& name);

/// Writes `data` to a new file `temp` (created exclusively with `mode`
/// less the umask, never through a link), waits until it is on the disk
/// unless `nosync`, and gives it the name `name` in one step. A reader
/// finds the old file or the new one, never a part. On failure `temp` is
/// gone and `err` tells why.
bool writereplace(const std::string& temp, const std::string& name, const std::string& data,
                  int& err, unsigned mode = 0644, bool nosync = false);

/// A file's size and its time of modification in nanoseconds.
struct entrystatus {
  std::string name;  ///< as listed (no directory)
  std::uint64_t size = 0;
  std::int64_t mtimens = 0;
  bool regular = false;
  bool directory = false;
  bool runnable = false;  ///< an execute bit is set
};

/// The status of `name` (following a link); false when it cannot be
/// examined.
bool filestatus(const std::string& name, entrystatus& st);

/// True when `name` is a regular file that may be run.
bool executable(const std::string& name);

/// The entries of directory `dir` (without "." and ".."), with their
/// status; false with `err` when it cannot be read.
bool listdirectory(const std::string& dir, std::vector<entrystatus>& entries, int& err);

/// Sets a file's time of modification to now; false when it cannot.
bool touchnow(const std::string& name);

/// Now in nanoseconds since 1970.
std::int64_t nowns();

/// The process's id, for names no other run uses.
long processid();

/// While it lives, the calling thread takes no signal: a thread started
/// meanwhile inherits that, and leaves the signals to the main thread.
class signalsblocked {
 public:
  signalsblocked();
  ~signalsblocked();
  signalsblocked(const signalsblocked&) = delete;
  signalsblocked& operator=(const signalsblocked&) = delete;

 private:
  alignas(8) unsigned char old[128];  ///< the mask it had (a sigset_t)
};

/// An exclusive lock on the file `name` (created when missing), held until
/// `unlock`: one process at a time, and the others wait. -1 on failure.
int lockfile(const std::string& name);
void unlock(int fd);

}  // namespace host

#endif
