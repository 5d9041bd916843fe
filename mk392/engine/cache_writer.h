// The stores of the result cache on a thread of their own: what a target's
// commands made is handed over once they have succeeded, and the thread
// hashes it and puts it into the store while the build goes on, so that a
// build that misses costs the build no more than reading its outputs.
#ifndef MK392_CACHE_WRITER_H
#define MK392_CACHE_WRITER_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cache_entry.h"
#include "cache_store.h"

/// One result to store.
struct cachetask {
  std::string key;            ///< the first key
  cachemanifest manifest;     ///< what the first key held when looked up
  cachevariant variant;       ///< what the commands used (its key is made here)
  std::vector<cachedfile> files;      ///< the files made: path and executable
  std::vector<std::string> contents;  ///< their bytes, in the same order
};

/// Stores `t` in `out`: its contents, its result, the manifest with its
/// variant first. What stopped it (found when it was all stored); `bytes`
/// counts the contents stored.
cachestatus storetask(cachestore& out, cachetask& t, std::uint64_t& bytes);

/// Puts tasks into a store of its own, in the order given, on one thread.
class cachewriter {
 public:
  explicit cachewriter(std::unique_ptr<cachestore> store);
  /// Stores what is left, then ends the thread.
  ~cachewriter();
  cachewriter(const cachewriter&) = delete;
  cachewriter& operator=(const cachewriter&) = delete;

  void add(cachetask task);
  /// Stores what is left and ends the thread; the store is then closed
  /// (a local store keeps within its size).
  void finish();
  /// The failures and refusals the thread met since last asked, to be said
  /// by the main thread.
  std::vector<cachestatus> problems();

  /// After finish: results stored and their bytes.
  std::uint64_t stored = 0;
  std::uint64_t storedbytes = 0;

 private:
  void work();

  std::unique_ptr<cachestore> out;
  std::mutex lock;
  std::condition_variable ready;
  std::deque<cachetask> tasks;
  std::vector<cachestatus> said;
  bool ending = false;
  bool failed = false;  ///< the store failed: nothing more is tried
  std::thread thread;
};

#endif
