// The names that directories hold, read once each, so that a question
// about a name that its directory does not hold needs no call of the file
// system. A suffix search asks about many names that do not exist (a
// source under each suffix in turn); a directory is read once a few names
// in it were missing, so that a build whose names are all there reads
// none. A directory read before something may have changed the files (a
// command ran) answers again only once its time shows that it has not
// changed since; one that has changed is asked name by name, and read
// again once that has cost about as much as reading it (at once for a
// suffix search).
#ifndef MK392_DIRNAMES_H
#define MK392_DIRNAMES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host.h"

/// How dirnames reaches the file system (the disk it answers for).
struct dirreader {
  virtual ~dirreader() = default;
  /// False when this file system gives no names: nothing is read.
  virtual bool lists() = 0;
  /// The names of `dir` ("." for the current one), each ended by a NUL;
  /// false with `err` when it cannot be read.
  virtual bool names(const std::string& dir, std::string& into, int& err) = 0;
  /// The time of a directory or file; NOTIME when it cannot be examined.
  virtual host::filetime_t time(const std::string& name) = 0;
  /// Now, on the scale of file times.
  virtual host::filetime_t now() { return host::now(); }
};

class dirnames {
 public:
  explicit dirnames(dirreader& reader) : reader(reader) {}

  /// True when `name` (in the host's form) surely names nothing: its
  /// directory has been read and does not hold it. `search`: a suffix
  /// search asks, and a changed directory is read again now.
  bool absent(std::string_view name, bool search);
  /// False while no directory can answer absent() (none was missing
  /// enough names): a caller then need not even put the name in shape.
  bool answers() const { return mayanswer; }
  /// `name` was asked about and found missing.
  void missed(std::string_view name);
  /// True when `name` is among the first few names of a directory not
  /// read yet that a batch of questions asks about: asked alone at once,
  /// those that are missing lead to the reading of the directory, which
  /// then answers for the rest of the batch.
  bool sample(std::string_view name);
  /// The files may have changed (a command ran, a file was made or
  /// removed).
  void changed() { ++generation; }

  /// How many times a directory was read (for tests and benchmarks).
  std::size_t reads() const { return readcount; }

 private:
  struct listing {
    enum class state { unread, read, unusable } is = state::unread;
    std::string names;                 ///< NUL-ended names
    std::vector<std::uint32_t> table;  ///< offsets + 1 into names; 0: free; a power of two
    std::size_t count = 0;
    host::filetime_t time = host::NOTIME;  ///< the directory's time when read
    /// Its time was older than the reading by more than the clock's step,
    /// so any later change gives it a new time.
    bool showschanges = false;
    std::uint64_t checked = 0;  ///< the generation it was last known to stand
    std::size_t misses = 0;     ///< names missing while unread
    std::size_t sampled = 0;    ///< names asked alone for a batch while unread
    std::size_t asked = 0;      ///< names asked since it was found changed
  };

  /// The listing of `dir`, made when `make`; null when there is none.
  listing* find(std::string_view dir, bool make);
  void read(const std::string& dir, listing& l);
  bool holds(const listing& l, std::string_view file) const;
  /// True when the listing answers in this generation.
  bool stands(const std::string& dir, listing& l);

  dirreader& reader;
  std::unordered_map<std::string, listing> dirs;
  std::string lastdir;
  listing* last = nullptr;  ///< the listing of lastdir
  std::uint64_t generation = 1;
  /// A directory was missing enough names to be read (every directory is
  /// read only after that).
  bool mayanswer = false;
  std::size_t readcount = 0;
};

#endif
