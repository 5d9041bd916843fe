// The update engine's view of the file system.
#ifndef MK392_DISK_H
#define MK392_DISK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host.h"

/// What the engine asks of the file system. The real one goes through the
/// platform layer; tests use an in-memory fake. Errors are errno values.
struct diskinterface {
  virtual ~diskinterface() = default;
  /// Modification time, or host::NOTIME when the file cannot be examined.
  virtual host::filetime_t stat(const std::string& name) = 0;
  /// True when a file or directory of that name exists.
  virtual bool exists(const std::string& name) = 0;
  /// Sets the file's time to now; 0 or an errno value (ENOENT: missing).
  virtual int touch(const std::string& name) = 0;
  /// Creates the file empty (truncated); 0 or an errno value.
  virtual int createempty(const std::string& name) = 0;
  /// Deletes the file; 0 or an errno value (ENOENT: it did not exist).
  virtual int remove(const std::string& name) = 0;
  /// Forgets every remembered answer (a command ran and may have changed
  /// anything).
  virtual void invalidate() {}
  /// A hint: `name` will be asked about soon. Changes no answer.
  virtual void prefetch(const std::string& name) { (void)name; }
};

/// The file system itself, through the platform layer; remembers nothing.
struct hostdisk : diskinterface {
  host::filetime_t stat(const std::string& name) override;
  bool exists(const std::string& name) override;
  int touch(const std::string& name) override;
  int createempty(const std::string& name) override;
  int remove(const std::string& name) override;
};

/// Remembers the answers of another disk until something may have changed
/// the files: a command ran (invalidate) or a file was touched, created or
/// removed through it. So a run that changes nothing asks once per file.
struct cachingdisk : diskinterface {
  explicit cachingdisk(diskinterface& inner) : inner(inner) {}
  host::filetime_t stat(const std::string& name) override;
  bool exists(const std::string& name) override;
  int touch(const std::string& name) override;
  int createempty(const std::string& name) override;
  int remove(const std::string& name) override;
  void invalidate() override {
    forget();
    inner.invalidate();
  }
  /// Starts loading the place of `name`, so that the question, when it
  /// comes, does not wait for memory.
  void prefetch(const std::string& name) override;

 private:
  struct entry {
    bool hastime = false;
    host::filetime_t time = host::NOTIME;
    bool hasexists = false;
    bool exists = false;
  };
  /// One place of the table: open addressing, so an answer is found with
  /// one probe of a compact array.
  struct slot {
    std::uint32_t tag = 0;    ///< high half of the name's hash
    std::uint32_t index = 0;  ///< files[index - 1]; 0: the place is free
  };
  /// A file asked about since the cache was last dropped, in the order
  /// first asked; its name is kept in `names`.
  struct file {
    std::uint32_t slot = 0;  ///< its place in `slots`
    std::uint32_t nameat = 0;
    std::uint32_t namelength = 0;
    entry e;
  };
  /// The entry of `name`, made when there is none.
  entry& find(const std::string& name);
  /// Frees the places of the files asked about, so dropping the cache
  /// costs what filling it did, however large the table has grown.
  void forget();
  void grow();
  /// Puts files[i], whose name has the hash `hash`, into a free place.
  void place(std::size_t i, std::size_t hash);

  diskinterface& inner;
  std::vector<slot> slots = std::vector<slot>(256);  ///< a power of two
  std::vector<file> files;
  std::string names;
};

/// The disk the run uses (the real, caching one unless a test set another).
diskinterface& disk();
/// Replaces the disk (tests, fuzzing); nullptr restores the real one.
void setdisk(diskinterface* d);

#endif
