// The result cache of a run (MK392_CACHE): before the commands of a target
// of a .KEEPSTATE makefile would run, its result is looked up; on a hit
// the files its commands made are put in place (with the current time)
// instead of running them, and the state records the target as made; on a
// miss the commands run and their result is stored.
//
// The key holds what decides the result and nothing else. It is found in
// two steps, because the files a target's commands read are reported only
// once they have run:
//
//   first key   the target's name, its command lines as expanded to run
//               (with their '@', '-' and '+'), the file each line's program
//               is found as and its content, the name and content of each
//               declared dependency;
//   manifest    kept under the first key: the earlier results of those
//               commands, each with the files they reported reading and
//               their contents, the places they found nothing, the
//               environment variables and programs they reported using;
//   second key  the first key and one variant of the manifest: the one
//               whose files, variables and programs are as they are now
//               leads to the action result, the files made.
//
// Names are relative to the directory of the run (the makefile's), and
// the directory's own name in a command line counts as ".", so clones of
// a tree at different places share every result. A name outside the
// directory stays as it is, with its content.
//
// Never cached: the commands of .DEFAULT, a target whose state keeps no
// record (no .KEEPSTATE, a report lost), whose commands run a nested make,
// or that made or reported writing a file outside the directory, or whose
// own file is not there once they have run.
#ifndef MK392_CACHE_RUN_H
#define MK392_CACHE_RUN_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cache_entry.h"
#include "cache_store.h"
#include "cache_writer.h"
#include "walk.h"

struct buildstatus;
struct command;
struct commandreports;
struct enginerun;

/// The name of the macro and environment variable that turns the cache on;
/// its companions add a suffix (_WRITE, _SIZE, _HEADER, _NETRC, _TIMEOUT).
inline constexpr const char* cachevariable = "MK392_CACHE";

/// What a run's cache did, for --cache-stats.
struct cachecounts {
  std::uint64_t hits = 0;
  std::uint64_t misses = 0;
  std::uint64_t stored = 0;
  std::uint64_t notcached = 0;  ///< targets the cache never takes
  std::uint64_t refused = 0;    ///< entries whose bytes did not match
  std::uint64_t restoredbytes = 0;
  std::uint64_t storedbytes = 0;
};

/// The cache of a run and the runs nested in it.
class resultcache {
 public:
  resultcache(const cacheconfig& config, std::unique_ptr<cachestore> s);
  ~resultcache();
  resultcache(const resultcache&) = delete;
  resultcache& operator=(const resultcache&) = delete;

  /// What the lookups read from.
  std::unique_ptr<cachestore> store;
  cachecounts counts;
  /// A failure of the store has been said: no more are.
  bool warned = false;

  /// The thread that stores results, started with the first (null when
  /// the store takes none, and in a copy of the program, which may end at
  /// any time and stores each result itself).
  cachewriter* writer();
  /// This is a copy of the program.
  bool copy = false;
  /// Numbers the temporary names of restored files.
  unsigned long restored = 0;
  /// Where the cache's warnings are written: the status of the run that
  /// opened it (null: standard error).
  buildstatus* status = nullptr;
  /// The thread of stores when it has started.
  cachewriter* writing() const { return stores.get(); }
  /// In a copy of the program (a nested make run in a fork) the store and
  /// the thread are the original's: the copy opens a store of its own and
  /// leaves theirs alone. False when it cannot.
  bool inthisprocess();
  /// The stores are done: the thread has stored everything, the store
  /// keeps within its size, and the counts are complete.
  void close();

  /// The SHA-256 of a file's content, or "-" when it cannot be read;
  /// asked once for as long as its size and time stay the same.
  const std::string& hashof(const std::string& name);
  /// The hash of a file this run has just written is asked again.
  void forget(const std::string& name) { hashes.erase(name); }
  /// The file the program `word` is found as (a name holding '/' is
  /// one, any other is looked up in PATH), empty when none; asked once
  /// for as long as PATH stays the same.
  const std::string& programfile(const std::string& word);

 private:
  struct known {
    std::uint64_t size = 0;
    std::int64_t mtimens = 0;
    std::string hash;
  };
  std::unordered_map<std::string, known> hashes;
  std::unordered_map<std::string, std::string> programs;
  std::string programpath;  ///< the PATH `programs` were found with
  cacheconfig config;
  long owner = 0;  ///< the process whose store and thread these are
  std::unique_ptr<cachewriter> stores;
};

/// When `run` keeps a state and MK392_CACHE (a macro, else the
/// environment variable) names a store: opens it, or shares its outer
/// run's. A store that cannot be used is a warning and no cache.
/// `readonly`: nothing is written (-n, -q, -t).
void startcaching(enginerun& run, bool readonly);

/// The end of the outermost run: a local store keeps within its size, and
/// --cache-stats prints the counts.
void closecaching(enginerun& run);

/// What the lookup found out of one target, used again to store its
/// result once its commands have run.
struct cacheprobe {
  bool usable = false;  ///< the target may be cached
  std::string target;   ///< its name, relative
  std::string key;      ///< the first key
  cachemanifest manifest;
};

/// The outcome of a lookup.
enum class cacheanswer {
  none,     ///< no cache, or the target is never cached
  miss,     ///< run the commands, then store (cachestoreresult)
  hit,      ///< the files are in place; `restored` holds what to record
};

/// Looks `f`'s result up in the cache of `run`, the local macros set for its commands `cmds`
/// (`how`: whose). On a hit the files are put in place (unless `dryrun`:
/// then only the answer) and `restored` is what the commands reported when
/// they ran. -d says "NAME: from the cache".
cacheanswer cachelookup(enginerun& run, const walkframe& f, const std::vector<command*>& cmds, commandsof how,
                        bool dryrun, cacheprobe& probe, commandreports& restored);

/// The commands of the target of `probe` succeeded and reported `reports`:
/// its result is stored in the cache of `run` when the target may be
/// cached.
void cachestoreresult(enginerun& run, const cacheprobe& probe, const commandreports& reports);

/// A reported or declared name as the key holds it: relative to `root`
/// (the run's directory, with its trailing '/') when inside it, "./"
/// dropped; false when it names a place outside the directory (an
/// absolute name elsewhere, or one that climbs out with "..").
bool treename(const std::string& root, const std::string& name, std::string& inside);

/// `line` with each appearance of the directory `root` (without its
/// trailing '/') as a whole name or the start of one replaced by ".".
std::string lineintree(const std::string& line, const std::string& root);

#endif
