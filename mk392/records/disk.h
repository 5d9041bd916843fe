// The update engine's view of the file system.
#ifndef MK392_DISK_H
#define MK392_DISK_H

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dirnames.h"
#include "host.h"
#include "host_statefile.h"

/// Questions about file times asked together: the names come in one at a
/// time and may be asked about on other threads while more come in.
struct timebatch {
  virtual ~timebatch() = default;
  /// Asks for the time of `name` (NUL-terminated; it must stay put until
  /// finish).
  virtual void add(const char* name) = 0;
  /// Asks for the time of `name` as add does: a name that a suffix search
  /// tries, which most often does not exist.
  virtual void probe(const char* name) { add(name); }
  /// Waits for every answer. False when the stop flag ended the asking
  /// early; the answers are then incomplete.
  virtual bool finish() = 0;
  /// What stat gave for the k-th name added (from 0), after finish.
  virtual host::filetime_t time(std::size_t k) const = 0;
};

/// How a batch of stat questions is asked.
struct batchplan {
  int threads = 1;             ///< at most this many threads ask at once
  std::size_t pernames = 1;    ///< one more thread for each this many names
  std::size_t expected = 0;    ///< about this many names will come
};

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
  /// The bytes of the file and its status as read (its size among them),
  /// for the hash the state of the builds keeps; false when it cannot be
  /// read. Never remembered.
  virtual bool readbytes(const std::string& name, std::string& data, host::filestatus& status);
  /// The names in directory `dir`, each ended by a NUL, appended to
  /// `into`; false with an errno value in `err` when they cannot be read
  /// (this one reads none: ENOTSUP).
  virtual bool names(const std::string& dir, std::string& into, int& err);
  /// True when names() reads directories.
  virtual bool lists() { return false; }
  /// Forgets every remembered answer (a command ran and may have changed
  /// anything).
  virtual void invalidate() {}
  /// True when it is known without asking that there is no file `name`
  /// (its directory's names were read: dirnames.h), as a suffix search
  /// wants to know of each source it tries. This one knows nothing.
  virtual bool knownabsent(const char* name) { (void)name; return false; }
  /// A hint: `name` will be asked about soon. Changes no answer.
  virtual void prefetch(const std::string& name) { (void)name; }
  /// A number that stays the same for as long as the answers of stat stay
  /// what they were, so that a caller may keep answers of its own until it
  /// changes. This one is new at each call.
  virtual std::uint64_t generation();
  /// A batch of stat questions, asked as `plan` says (on the platform's
  /// pool). Once `stop` is set nothing more is asked. This one asks stat
  /// for each name in turn, in finish.
  virtual std::unique_ptr<timebatch> asktimes(const batchplan& plan,
                                              const volatile std::sig_atomic_t& stop);
};

/// The file system itself, through the platform layer; remembers nothing.
struct hostdisk : diskinterface {
  host::filetime_t stat(const std::string& name) override;
  bool names(const std::string& dir, std::string& into, int& err) override;
  bool lists() override { return true; }
  bool exists(const std::string& name) override;
  int touch(const std::string& name) override;
  int createempty(const std::string& name) override;
  int remove(const std::string& name) override;
  /// Asks on the platform's pool of threads.
  std::unique_ptr<timebatch> asktimes(const batchplan& plan,
                                      const volatile std::sig_atomic_t& stop) override;
};

/// Remembers the answers of another disk until something may have changed
/// the files: a command ran (invalidate) or a file was touched, created or
/// removed through it. So a run that changes nothing asks once per file.
/// A name that its directory does not hold is answered from the names of
/// the directory, once it has been read (dirnames.h).
struct cachingdisk : diskinterface {
  explicit cachingdisk(diskinterface& inner) : inner(inner), listed(inner), dirs(listed) {}
  host::filetime_t stat(const std::string& name) override;
  bool exists(const std::string& name) override;
  int touch(const std::string& name) override;
  int createempty(const std::string& name) override;
  int remove(const std::string& name) override;
  void invalidate() override {
    forget();
    inner.invalidate();
  }
  bool readbytes(const std::string& name, std::string& data, host::filestatus& status) override {
    return inner.readbytes(name, data, status);
  }
  /// Changes whenever the remembered answers are dropped.
  std::uint64_t generation() override { return forgets; }
  bool knownabsent(const char* name) override { return dirs.answers() && listedabsent(name, true); }
  /// Starts loading the place of `name`, so that the question, when it
  /// comes, does not wait for memory.
  void prefetch(const std::string& name) override;
  /// Answers what it remembers and asks the other disk's batch about the
  /// rest, each name once, remembering the answers as if each had been
  /// asked alone. A batch that was stopped leaves nothing new remembered.
  std::unique_ptr<timebatch> asktimes(const batchplan& plan,
                                      const volatile std::sig_atomic_t& stop) override;

 private:
  struct batch;
  /// The time first, so that the flags after it take no padding of their own.
  struct entry {
    host::filetime_t time = host::NOTIME;
    bool hastime = false;
    bool hasexists = false;
    bool exists = false;
    bool asking = false;  ///< being asked about by a batch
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
  entry& find(std::string_view name) { return files[findindex(name)].e; }
  /// The place in `files` of the entry of `name`, made when there is none.
  std::size_t findindex(std::string_view name);
  /// findindex through the table alone; `hash` is namehash(name).
  std::size_t lookup(std::string_view name, std::size_t hash);
  /// Frees the places of the files asked about, so dropping the cache
  /// costs what filling it did, however large the table has grown.
  void forget();
  /// Spreads the files over `size` places (a power of two).
  void grow(std::size_t size);
  /// Puts files[i], whose name has the hash `hash`, into a free place.
  void place(std::size_t i, std::size_t hash);

  /// The other disk, as dirnames reads it.
  struct innerdirs : dirreader {
    explicit innerdirs(diskinterface& disk) : disk(disk) {}
    bool lists() override { return disk.lists(); }
    bool names(const std::string& dir, std::string& into, int& err) override {
      return disk.names(dir, into, err);
    }
    host::filetime_t time(const std::string& name) override { return disk.stat(name); }
    diskinterface& disk;
  };
  /// True when the directory of `name` shows that there is no such file.
  bool absent(std::string_view name, bool search) { return dirs.answers() && listedabsent(name, search); }
  bool listedabsent(std::string_view name, bool search);
  /// A name that the other disk found missing.
  void missed(std::string_view name);
  /// True when a batch asks about `name` alone (dirnames::sample).
  bool sample(std::string_view name);

  diskinterface& inner;
  innerdirs listed;
  dirnames dirs;
  std::uint64_t forgets = 0;  ///< times the table was emptied
  std::size_t last = 0;  ///< the place in `files` of the file last found
  std::vector<slot> slots = std::vector<slot>(256);  ///< a power of two
  std::vector<file> files;
  std::string names;
};

/// The file system itself behind the cache of its answers: what a run
/// asks unless a test gave it another disk.
struct realdisk {
  hostdisk files;
  cachingdisk cached{files};
};

#endif
