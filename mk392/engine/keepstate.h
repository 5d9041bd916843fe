// What the builds of a directory remember from one run to the next: for
// each target made by commands, the command lines it ran, how long they
// took, and what it was built from: each dependency and each file its
// commands reported (read, looked for and absent, or made), with the
// file's status when it was recorded (its time to the nanosecond and its
// size) and a hash of its bytes. A later run takes the target as out of
// date when any of these differs now, in either direction (a time that went
// back counts), unless only the time differs and the bytes hash the same
// (a touch, a checkout of the same text). A file whose status is what was
// recorded is not read: a null build compares statuses only.
//
// The state lives in one file in the directory mk392 runs in, a log that
// runs only append to: a target is marked as being made before its
// commands start and kept once they succeeded, each in one write, under a
// lock of the whole file, after the writer has read what other runs
// appended since. So no way of ending a run loses or falsifies what it
// kept, and two runs in one directory keep both their records. A run that
// appended much rewrites the log as one compact block (to a new file beside
// it, synced and renamed over it); a log that a killed run left is read as
// fast as a compact one, since names and file versions are written once
// and referred to by number.
//
// The file (all numbers little-endian):
//
//   "mk392 state\n"   12 bytes
//   version           u32 (keepstateversion)
//   frames, each      u32 length of the body, u64 check (XXH3 64 of the
//                     body), the body: a kind byte and its items
//     'N' u32 count, then each name: u32 length, the bytes
//     'V' u32 count, then each version of a file: u32 name, u8 kind,
//         u8 exists, i64 time (ns), u64 size, u64 u64 hash (XXH3 128)
//     'K' u32 count, then each record: u32 target name, u32 lines,
//         u64 hash of the lines, i64 duration (ns), u32 files, u32 version
//         for each file, in order
//     'B' u32 count, then a u32 target name for each: being made
//
// Names and versions are numbered in the order the file defines them,
// from 0. A frame cut short at the end of the file (a run killed while it
// wrote) is left out, and cut off by the next writer; a frame whose check
// fails, or a file of another version, gives one warning and the state
// counts as none.
#ifndef MK392_KEEPSTATE_H
#define MK392_KEEPSTATE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host_statefile.h"
#include "nameindex.h"

/// The state file, in the directory mk392 runs in.
inline constexpr const char* keepstatename = ".mk392.state";

/// The version of the file's layout this program reads and writes.
inline constexpr std::uint32_t keepstateversion = 2;

/// A 64-bit hash of `size` bytes (XXH3), started from `seed`.
std::uint64_t keephash(const char* data, std::size_t size, std::uint64_t seed = 0);

/// The hash of a file's bytes (XXH3 128).
struct contenthash {
  std::uint64_t low = 0, high = 0;
  bool operator==(const contenthash&) const = default;
};
contenthash hashbytes(const char* data, std::size_t size);
/// The hash of the bytes of the regular file `name`, read in pieces, and
/// its status as read; false when it cannot be read.
bool hashfile(const char* name, host::filestatus& status, contenthash& hash);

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

/// How a target's record came to remember a file.
enum class keptkind : std::uint8_t {
  dependency,  ///< a dependency of its rule, or the source of its suffix rule
  read,        ///< reported read by its commands
  absent,      ///< reported looked for and not found
  output,      ///< reported made by its commands (not compared)
};

struct buildstatus;
struct keptrecord;
struct keptfile;

/// A name the state holds, a target's or a file's, kept once however many
/// records use it. (A state holds many: the fields are few.)
struct keptname {
  std::string text;
  /// The target's record, when the name is a target's.
  keptrecord* record = nullptr;
  /// The version of the file taken in or recorded last: its hash serves a
  /// file found with that time again.
  const keptfile* latest = nullptr;
  /// Its time, asked in the state's `asking` (0: never asked); NOTIME
  /// when it does not exist.
  mutable std::int64_t askedtime = 0;
  mutable std::uint32_t askedin = 0;
  std::uint32_t id = 0;  ///< its place among the state's names
};

/// One version of a file as records remember it. (A state holds as many
/// as files and targets: it takes 48 bytes.)
struct keptfile {
  const keptname* name = nullptr;
  std::int64_t time = 0;   ///< of the file, when it existed
  std::uint64_t size = 0;
  contenthash hash;        ///< of its bytes, when it existed
  /// How it compares with the file now, worked out in `askedin`.
  mutable std::uint32_t askedin = 0;
  bool exists = false;     ///< false: it was absent
  keptkind kind = keptkind::read;
  mutable std::uint8_t answer = 0;

  host::filestatus status() const { return {exists, time, size}; }
};

/// What the state remembers of one target.
struct keptrecord {
  const keptname* target = nullptr;
  linesum lines;  ///< of the command lines it ran last
  std::int64_t duration = 0;  ///< how long its commands took, in nanoseconds
  /// Its files: `filecount` entries of the state's file list from `filesat`.
  std::uint32_t filesat = 0;
  std::uint32_t filecount = 0;
  bool live = true;  ///< false once dropped (being made)
  /// namehash of the target's name, worked out where the record is made.
  std::size_t hash = 0;
};

/// A file a target's commands reported, with what they said of it.
struct keptreport {
  std::string name;
  keptkind kind = keptkind::read;
};

/// Why what the state remembers makes a target out of date.
struct keepverdict {
  enum why {
    uptodate,      ///< nothing remembered makes it out of date
    unknown,       ///< nothing is remembered of the target
    lines,         ///< the command lines differ from those it ran
    dependencies,  ///< its dependencies are not those it was made from
    changed,       ///< the remembered `file` has other bytes now
    gone,          ///< the remembered `file` cannot be examined
    appeared,      ///< the `file` that was looked for and absent exists now
    remade,        ///< the `file` is made anew first (-n, a plan)
  };
  why reason = uptodate;
  std::string file;          ///< for changed, gone, appeared and remade
  keptkind kind = keptkind::read;  ///< the file's
  std::uint32_t then = 0;    ///< for lines: how many it ran
  std::uint32_t now = 0;     ///< for lines: how many it would run now
  /// Up to date, and a file's time changed while its bytes did not: a
  /// record with the new status spares the next run the hashing.
  bool refresh = false;

  bool outofdate() const { return reason != uptodate; }
};

/// What the state asks of the files: the real ones through the platform
/// layer, a fake in tests.
struct keepfiles {
  virtual ~keepfiles() = default;
  /// Whether the file exists and its time (its size may be left 0: it is
  /// compared with the bytes).
  virtual host::filestatus status(const std::string& name) = 0;
  /// The hash of the file's bytes and its status as read; false when it
  /// cannot be read.
  virtual bool hash(const std::string& name, host::filestatus& status, contenthash& hash) = 0;
  /// The same for a name that a command reported, which is taken as
  /// written: a '\\' in it is part of the name, not a separator of a
  /// makefile's name. By default as status and hash.
  virtual host::filestatus reportedstatus(const std::string& name) { return status(name); }
  virtual bool reportedhash(const std::string& name, host::filestatus& status, contenthash& hash) {
    return this->hash(name, status, hash);
  }
  /// Stays the same while the answers of status do.
  virtual std::uint64_t generation() = 0;
  /// The file is made anew before the target (-n shows its commands, a plan
  /// runs them): it counts as changed.
  virtual bool remade(const std::string& name) {
    (void)name;
    return false;
  }
  /// The same, for a file whose status() is `seen`: spares asking it again.
  virtual bool remadeseen(const std::string& name, const host::filestatus& seen) {
    (void)seen;
    return remade(name);
  }
};

inline const std::string& keptnametext(const keptname* n) { return n->text; }

/// Elements that stay where they are as more are added, kept in blocks of
/// many: a state of many records is loaded with few allocations, and each
/// element is made where it stays, from what it is made of.
template <class T>
class stablelist {
 public:
  stablelist() = default;
  ~stablelist() { clear(); }
  stablelist(const stablelist&) = delete;
  stablelist& operator=(const stablelist&) = delete;

  template <class... A>
  T& emplace_back(A&&... args) {
    if (count % blocksize == 0) blocks.push_back(std::allocator<T>().allocate(blocksize));
    T* p = blocks[count / blocksize] + count % blocksize;
    /// Braces, so that an aggregate is made from its first members by every
    /// compiler (not all take parentheses for one yet); the members left
    /// out take their defaults, as they would with parentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    ::new (static_cast<void*>(p)) T{std::forward<A>(args)...};
#pragma GCC diagnostic pop
    ++count;
    return *p;
  }
  T& push_back(const T& value) { return emplace_back(value); }
  void clear() {
    for (std::size_t i = 0; i < count; ++i) std::destroy_at(&(*this)[i]);
    for (T* b : blocks) std::allocator<T>().deallocate(b, blocksize);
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
  std::vector<T*> blocks;
  std::size_t count = 0;
};

/// The state of one directory's builds.
/// Hooks for tests: `beforereplace` runs after the compact state is
/// written and synced under its temporary name, just before it replaces
/// the file; `beforeappend` just before a frame is appended.
struct keepstatehooks {
  void (*beforereplace)(const std::string& tempname) = nullptr;
  void (*beforeappend)(const std::string& path) = nullptr;
};

class keepstate {
 public:
  /// A test's hooks into this state's writing; none otherwise.
  keepstatehooks hooks;
  /// Where the state's warnings are written: the status of the run that
  /// keeps it (null: standard error).
  buildstatus* status = nullptr;

  enum class access {
    readwrite,
    readonly,  ///< never writes (-n, -q, -t, --graph)
  };

  keepstate();
  ~keepstate();
  keepstate(const keepstate&) = delete;
  keepstate& operator=(const keepstate&) = delete;

  /// Forgets what it holds and loads the file `path` (keepstatename, in
  /// the directory of the run). No file is an empty state. A file that
  /// cannot be read, is damaged or is of another version gives one warning
  /// and is an empty state, which the next write replaces.
  void load(const std::string& path, access how);
  /// Starts the same on a thread of its own, so that the run goes on
  /// meanwhile; nothing of the state may be used until ready() returns.
  /// Its warnings are written by ready().
  /// `places`, when not 0: the thread then also orders the records as a
  /// name index of that many places (nameindex.h) would hold their
  /// targets' names, for eachrecordinorder.
  void loadlater(const std::string& path, access how, std::size_t places = 0);
  /// Waits for a load that loadlater started (none: returns at once).
  void ready();

  /// The record of `target`, or nullptr. The pointer stays valid (and
  /// shows the target's latest record) until the next load.
  const keptrecord* find(std::string_view target) const;

  /// The names of the files `r` remembers, in order.
  std::vector<std::string_view> files(const keptrecord& r) const;
  /// The versions of the files `r` remembers, in order: each one's name,
  /// kind, status and the hash of its bytes.
  std::vector<const keptfile*> versions(const keptrecord& r) const;
  /// The hash of the bytes of `file` that `r` was made from; false when
  /// `r` remembers no such file or it was absent.
  bool hashof(const keptrecord& r, std::string_view file, contenthash& hash) const;
  /// How long the commands of `target` took when it was last made, in
  /// nanoseconds; -1 when the state does not know it.
  std::int64_t duration(std::string_view target) const;

  /// Whether `r` (from find, or nullptr) makes the target out of date: its
  /// commands would run the lines of `now`, and its dependencies are `deps`
  /// (in order). Command
  /// lines first, then the dependencies' names, then each remembered file
  /// in order, asked of `files`; the first reason found is the answer. A
  /// file's status is asked once for as long as the generation of `files`
  /// stays the same, however many targets remember it, and its bytes are
  /// hashed only when its status differs from what was recorded.
  /// `deptimes`, when given, holds the dependencies' times as the walk
  /// found them (NOTIME: no file), which stand for asking their status.
  /// Not for use from several threads.
  keepverdict decide(const keptrecord* r, const linesum& now,
                     const std::vector<std::string_view>& deps, keepfiles& files,
                     const std::int64_t* deptimes = nullptr) const;

  /// Marks `target` as being made, on disk before this returns: the next
  /// run makes it again unless record follows.
  void begin(std::string_view target);

  /// Remembers that `target`'s commands succeeded after `duration`
  /// nanoseconds: they ran `lines`, the target depends on `deps`, and the
  /// commands reported `reported`. Each file's status is asked of `files`
  /// now, and its bytes hashed unless that status is the one remembered of
  /// it already. A name given twice is kept once, where it came first.
  /// Written to the file at once (a read-only state only remembers).
  void record(std::string_view target, const linesum& lines, const std::vector<std::string>& deps,
              const std::vector<keptreport>& reported, std::int64_t duration, keepfiles& files);

  /// `r` was found up to date with a refresh: it is recorded again with the
  /// statuses its files have now.
  void refresh(const keptrecord& r, keepfiles& files);

  /// Forgets `target` (made by .DEFAULT, or failed) without a mark.
  void drop(std::string_view target);

  /// Rewrites the file as one compact block when the log has grown; a
  /// read-only state writes nothing. True when the file holds the state
  /// now (or nothing needed writing). A failure leaves the old file as it
  /// was and gives one warning, the first time only.
  bool save();

  /// Rewrites the file compact now, whatever the log's size (read-write).
  bool compactnow() { return readonly || compact(); }

  /// True when this run appended to the file, or has to replace it.
  bool changed() const { return appended || mustreplace; }
  /// How many targets it remembers.
  std::size_t size() const { return liverecords; }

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
  /// The same, in the order loadlater worked out, with the namehash of
  /// each name: a run that looks each one up in an index of its own of as
  /// many places reads that index front to back, not at random. Without
  /// an order, as eachrecord.
  template <class F>
  void eachrecordinorder(F each) const {
    if (inorder.empty()) {
      for (const keptrecord& r : records)
        if (r.live) each(std::string_view(r.target->text), r.hash, &r);
      return;
    }
    for (const auto& [hash, r] : inorder)
      if (r->live) each(std::string_view(r->target->text), hash, r);
  }
  /// How many records the state has held since it was loaded.
  std::size_t added() const { return records.size(); }
  const std::string& path() const { return file; }

  /// Every distinct file the live records remember, once each.
  std::vector<const char*> allfiles() const;

 private:
  struct reader;
  enum class parsed { ok, damaged, otherversion };
  void clear();
  /// Takes in the frames of `data` from `at`, numbering the file's names
  /// and versions on from what it held; the end of the last whole frame.
  parsed takein(const char* data, std::size_t size, std::size_t& at);
  parsed takeframe(const char* body, std::size_t size);
  /// The name `text`, added when the state does not hold it yet.
  keptname* intern(std::string_view text);
  keptname* addname(std::string_view text);
  /// The place of a version in the list of versions, added when the state
  /// does not hold it yet.
  std::uint32_t internfile(const keptname* n, keptkind kind, const host::filestatus& st,
                           const contenthash& h);
  /// A new version, which the state is known not to hold.
  std::uint32_t addfile(const keptname* n, keptkind kind, const host::filestatus& st,
                        const contenthash& h);
  keptrecord* recordof(keptname* n);
  void setrecord(keptname* n, const linesum& lines, std::int64_t duration,
                 const std::vector<std::uint32_t>& list);
  void droprecord(keptname* n);
  /// What `f` says of the file now: same, timeonly or a reason.
  std::uint8_t compare(const keptfile& f, keepfiles& files, const std::int64_t* time) const;
  /// For decide: the dependency each of a record's first files is.
  mutable std::vector<std::uint32_t> depat;
  /// `reported`: the name is one a command reported (keepfiles). A name
  /// has one status in an asking, whoever uses it.
  host::filestatus statusnow(const keptname& n, keepfiles& files, bool reported) const;
  /// The hash of `n`'s bytes with the status `st` (asked when needed).
  bool hashnow(const keptname& n, const host::filestatus& st, keepfiles& files, bool reported,
               contenthash& h, host::filestatus* read = nullptr) const;
  /// Appends a frame of `kind` for `list` (a target's record or marks),
  /// with whatever it refers to that the file does not hold yet.
  void write(char kind, const std::vector<const keptrecord*>& list,
             const std::vector<const keptname*>& marks);
  /// Numbers on, in the file's numbering, the names and versions that the
  /// `list` and `marks` refer to and the file does not define yet: those
  /// are added to `newnames` and `newversions`, in order of first use.
  void number(const std::vector<const keptrecord*>& list, const std::vector<const keptname*>& marks,
              std::vector<const keptname*>& newnames, std::vector<std::uint32_t>& newversions);
  /// The records of `list` as a 'K' frame holds them.
  void putrecords(std::string& out, const std::vector<const keptrecord*>& list) const;
  /// Under the lock: takes in what other runs appended since this one
  /// last read the file, or the whole of a file that replaced it.
  bool catchup(bool replaced);
  std::string serialize();
  /// Rewrites the file as one compact block, under the lock.
  bool compact();
  void warnonce(const std::string& text);
  /// A warning of the load: written now, or kept for ready().
  void say(const std::string& text);
  std::thread loader;
  /// The live records after a load, in the order of their names' places
  /// in an index of the places loadlater was given, with their hashes.
  std::vector<std::pair<std::size_t, const keptrecord*>> inorder;
  void order(std::size_t places);
  bool deferring = false;
  std::vector<std::string> deferred;

  std::string file;
  bool readonly = false;
  bool appended = false;
  bool mustreplace = false;  ///< the file is damaged or of another version
  bool warned = false;       ///< a failure to write has been said
  std::size_t liverecords = 0;
  stablelist<keptname> names;
  stablelist<keptfile> filevs;
  stablelist<keptrecord> records;
  /// The records' files, each a version's place in `filevs`: half the
  /// room of a pointer, and a state holds many.
  std::vector<std::uint32_t> filelist;
  const keptfile* fileat(std::size_t i) const { return &filevs[filelist[i]]; }
  /// Built at the first lookup of a name by its text: loading a fresh state
  /// needs none.
  mutable nameindex<keptname, keptnametext> nametable;
  mutable bool named = false;
  void indexnames() const;
  struct versionkey;
  struct versionhash;
  std::unique_ptr<std::unordered_map<versionkey, std::uint32_t, versionhash>> versionindex;
  void indexversions();

  /// How the file numbers the state's names or versions (a place in
  /// `names` or `filevs`). A file that the state was loaded from numbers
  /// them as the state does, and so needs no table: the numbers below
  /// `same` are the state's own, and only those given later are listed.
  struct numbering {
    std::uint32_t same = 0;
    std::vector<std::uint32_t> byfile;   ///< number - same: the state's place
    std::vector<std::uint32_t> ofstate;  ///< place - same: number + 1, 0 for none

    std::uint32_t count() const { return same + static_cast<std::uint32_t>(byfile.size()); }
    std::uint32_t place(std::uint32_t number) const {
      return number < same ? number : byfile[number - same];
    }
    bool has(std::uint32_t place) const {
      return place < same || (place - same < ofstate.size() && ofstate[place - same] != 0);
    }
    std::uint32_t number(std::uint32_t place) const {
      return place < same ? place : ofstate[place - same] - 1;
    }
    /// The next number is `place`'s; one that has a number already keeps
    /// it (a file may give two numbers the same version).
    void add(std::uint32_t place) {
      if (byfile.empty() && place == same) {
        ++same;
        return;
      }
      addlisted(place);
    }
    void addlisted(std::uint32_t place);
    void clear() {
      same = 0;
      byfile.clear();
      ofstate.clear();
    }
  };
  /// The file's numbering of names and versions; the end of the part of
  /// the file taken in.
  numbering filenames, fileversions;
  std::uint64_t fileend = 0;
  /// The size of the file's compact block when it was last written or
  /// loaded, against which the log's growth is measured.
  std::uint64_t compactsize = 0;
  std::unique_ptr<host::lockedfile> log;

  /// The hashes worked out in this run of files whose time no version has.
  struct hashed {
    host::filestatus status;
    contenthash hash;
  };
  mutable std::unordered_map<const keptname*, hashed> hashes;
  /// For record: a stamp per name, to see a file given twice.
  std::vector<std::uint32_t> seen;
  std::uint32_t stamp = 0;
  /// The statuses decide keeps: asked of `askedfiles` in its generation
  /// `askedgeneration`, each marked with `asking`.
  mutable const keepfiles* askedfiles = nullptr;
  mutable std::uint64_t askedgeneration = 0;
  mutable std::uint32_t asking = 0;
  /// Starts a new asking; when the count comes round, no name or version
  /// keeps an answer of an earlier one.
  void newasking() const;
};

#endif
