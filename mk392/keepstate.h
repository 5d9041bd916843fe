// What the builds of a directory remember from one run to the next: for
// each target made by commands, the command lines it ran and the files
// those commands reported reading. A later run takes the target as out of
// date when one of those files is newer than it or gone, or when the lines
// it would run now are other lines.
//
// The state lives in one file in the directory mk392 runs in. It is read
// whole once and parsed in one pass; it is written only when something in
// it changed, to a new file beside it that then replaces it in one step,
// so an interrupt, a crash or a full disk leaves the old state or the new
// one, never a mix. A file that is damaged or of another version is said
// once and taken as no state at all; it never stops a build.
//
// The file (all numbers little-endian):
//
//   "mk392 state\n"   12 bytes
//   version           u32 (keepstateversion)
//   names             u32   how many names follow
//   records           u32   how many records follow the names
//   files             u32   how many file references the records hold
//   each name         u32 length, the bytes (no terminator)
//   each record       u32 the target's name, u32 number of command lines,
//                     u64 hash of the lines, u32 number of files, then a
//                     u32 name for each file, in the order reported
//   check             u64   keephash of every byte before it
//
// A name is a number: its place among the names, from 0. Each target has
// one record; the names are those the records use, in order of first use.
#ifndef MK392_KEEPSTATE_H
#define MK392_KEEPSTATE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disk.h"
#include "host.h"
#include "nameindex.h"

/// The state file, in the directory mk392 runs in.
inline constexpr const char* keepstatename = ".mk392.state";

/// The version of the file's layout this program reads and writes.
inline constexpr std::uint32_t keepstateversion = 1;

/// A 64-bit hash of `size` bytes, started from `seed`. A change within any
/// eight aligned bytes always changes it; other changes go unseen about
/// once in 2^64. The same on every host.
std::uint64_t keephash(const char* data, std::size_t size, std::uint64_t seed = 0);

/// What is kept of a target's command lines: a hash of the lines in order
/// (each with its length, so no two ways of cutting a text into lines give
/// the same) and how many there were.
struct linesum {
  std::uint64_t hash = 0;
  std::uint32_t count = 0;

  /// Adds the next line (the command as expanded for running).
  void add(std::string_view line);
  bool operator==(const linesum&) const = default;
};

/// The sum of `lines`, in order.
linesum sumlines(const std::vector<std::string>& lines);

/// A name the state holds, a target's or a file's, kept once however many
/// records use it.
struct keptname {
  std::string text;
  std::uint32_t id = 0;  ///< its place among the state's names
  /// Its file time, asked in the state's `asking` (0: never asked).
  mutable std::uint64_t askedin = 0;
  mutable host::filetime_t time = host::NOTIME;
};

/// What the state remembers of one target.
struct keptrecord {
  const keptname* target = nullptr;
  linesum lines;  ///< of the command lines it ran last
  /// Its files: `filecount` entries of the state's file list from `filesat`
  /// (keepstate::files gives them).
  std::uint32_t filesat = 0;
  std::uint32_t filecount = 0;
  bool live = true;  ///< false once dropped
};

/// Why what the state remembers makes a target out of date.
struct keepverdict {
  enum why {
    uptodate,  ///< nothing remembered makes it out of date
    unknown,   ///< nothing is remembered of the target
    lines,     ///< the command lines differ from those it ran
    newer,     ///< the remembered `file` (time `time`) is newer than the target
    gone,      ///< the remembered `file` cannot be examined
  };
  why reason = uptodate;
  std::string file;                    ///< for newer and gone
  host::filetime_t time = host::NOTIME;  ///< for newer: the file's time
  std::uint32_t then = 0;              ///< for lines: how many it ran
  std::uint32_t now = 0;               ///< for lines: how many it would run now

  bool outofdate() const { return reason != uptodate; }
};

inline const std::string& keptnametext(const keptname* n) { return n->text; }
inline const std::string& keptrecordname(const keptrecord* r) { return r->target->text; }

/// Elements that stay where they are as more are added, kept in blocks of
/// many: a state of many records is loaded with few allocations.
template <class T>
class stablelist {
 public:
  T& emplace_back() {
    if (count % blocksize == 0) blocks.push_back(std::make_unique<T[]>(blocksize));
    const std::size_t i = count++;
    return blocks[i / blocksize][i % blocksize];
  }
  T& push_back(const T& value) { return emplace_back() = value; }
  void clear() {
    blocks.clear();
    count = 0;
  }
  std::size_t size() const { return count; }
  T& operator[](std::size_t i) { return blocks[i / blocksize][i % blocksize]; }
  const T& operator[](std::size_t i) const { return blocks[i / blocksize][i % blocksize]; }

  template <class L, class E>
  class place {
   public:
    place(L* list, std::size_t i) : list(list), i(i) {}
    E& operator*() const { return (*list)[i]; }
    place& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const place& o) const { return i != o.i; }

   private:
    L* list;
    std::size_t i;
  };
  place<stablelist, T> begin() { return {this, 0}; }
  place<stablelist, T> end() { return {this, count}; }
  place<const stablelist, const T> begin() const { return {this, 0}; }
  place<const stablelist, const T> end() const { return {this, count}; }

 private:
  static constexpr std::size_t blocksize = 1024;
  std::vector<std::unique_ptr<T[]>> blocks;
  std::size_t count = 0;
};

/// The state of one directory's builds.
class keepstate {
 public:
  enum class access {
    readwrite,
    readonly,  ///< save writes nothing (-n, -q, -t, --graph)
  };

  /// Forgets what it holds and loads the file `path` (keepstatename, in
  /// the directory of the run). No file is an empty state. A file that
  /// cannot be read, is damaged or is of another version gives one warning
  /// and is an empty state, which the next save writes over it.
  void load(const std::string& path, access how);

  /// The record of `target`, or nullptr. The pointer stays valid (and
  /// shows the target's latest record) until the next load.
  const keptrecord* find(std::string_view target) const;

  /// The files `r` remembers, in the order reported.
  std::vector<std::string_view> files(const keptrecord& r) const;

  /// Whether `r` (from find, or nullptr) makes the target out of date: its
  /// file time is `ttime` and the command lines it would run now have the
  /// sum `now`. Command lines first, then each remembered file in order,
  /// asked of `disk`; the first reason found is the answer. (Every file
  /// that exists is newer than a missing target.) A file's time is asked
  /// once for as long as the disk's generation stays the same, however
  /// many targets remember the file. Not for use from several threads.
  keepverdict decide(const keptrecord* r, host::filetime_t ttime, const linesum& now,
                     diskinterface& disk) const;

  /// Remembers that `target`'s commands succeeded: they were the lines of
  /// `lines` and reported reading `files` (names as reported; a name given
  /// twice is kept once, where it came first).
  void record(std::string_view target, const linesum& lines,
              const std::vector<std::string>& files);

  /// Forgets `target` (its commands failed or were interrupted), so that
  /// the next run makes it again.
  void drop(std::string_view target);

  /// Every distinct file the records remember (NUL-terminated names that
  /// stay put until the next load), for asking their times in one batch.
  std::vector<const char*> allfiles() const;

  /// Writes the state to its file when anything changed since it was
  /// loaded or last saved; a read-only state writes nothing. True when the
  /// file holds the state now (or nothing needed writing). A failure leaves
  /// the old file as it was and gives one warning, the first time only.
  bool save();

  /// True when the state differs from what its file holds.
  bool changed() const { return dirty; }
  /// How many targets it remembers.
  std::size_t size() const {
    index();
    return recordindex.size() - dropped;
  }

  /// Hands `each` the name and record of every target the state remembers,
  /// so that a run can keep a record with its own target record and find
  /// it there without looking it up by name. The records stay where they
  /// are (until the next load); one added later for another name counts in
  /// added(), one dropped later is no longer live.
  template <class F>
  void eachrecord(F each) const {
    for (const keptrecord& r : records)
      if (r.live) each(std::string_view(r.target->text), &r);
  }
  /// How many records the state has held since it was loaded.
  std::size_t added() const { return records.size(); }
  const std::string& path() const { return file; }

 private:
  enum class parsed { ok, damaged, otherversion };
  void clear();
  parsed parse(const std::string& data);
  std::string serialize() const;
  /// A new name, with the next id.
  const keptname* addname(std::string_view text);
  /// The name `text`, added when the state does not hold it yet.
  const keptname* intern(std::string_view text);

  std::string file;
  bool readonly = false;
  bool dirty = false;
  bool warned = false;  ///< a failure to save has been said
  std::size_t dropped = 0;  ///< records in the index that are dropped
  stablelist<keptname> names;  ///< in order of id
  /// Filled at the first record: loading and deciding need no index of
  /// the names.
  nameindex<keptname, keptnametext> nametable;
  bool named = false;
  stablelist<keptrecord> records;
  /// Built at the first lookup by name: a run that finds its records
  /// through its own targets needs none.
  mutable nameindex<keptrecord, keptrecordname> recordindex;
  mutable bool indexed = false;
  void index() const;
  std::vector<const keptname*> filelist;
  /// For record: a stamp per name, to see a file reported twice.
  std::vector<std::uint32_t> seen;
  std::uint32_t stamp = 0;
  /// The file times decide keeps: asked of `askeddisk` in its generation
  /// `askedgeneration`, each marked with `asking`.
  mutable const diskinterface* askeddisk = nullptr;
  mutable std::uint64_t askedgeneration = 0;
  mutable std::uint64_t asking = 0;
};

/// Hooks for tests: `beforereplace` runs after the new state is written
/// and synced under its temporary name, just before it replaces the file.
struct keepstatehooks {
  void (*beforereplace)(const std::string& tempname) = nullptr;
};
void setkeepstatehooks(const keepstatehooks& hooks);

#endif
