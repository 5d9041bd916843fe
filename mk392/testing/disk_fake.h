// An in-memory disk for tests: a table of names and times that records
// what the engine asked and changed, and from which thread it asked.
#ifndef MK392_DISK_FAKE_H
#define MK392_DISK_FAKE_H

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "disk.h"

struct fakedisk : diskinterface {
  /// The time a touched or created file gets; tick() moves it on.
  host::filetime_t clock = 1000;
  std::map<std::string, host::filetime_t> files;
  /// The bytes of files (none given: empty).
  std::map<std::string, std::string> contents;
  /// Names given errno values for touch / remove (to test failures).
  std::map<std::string, int> touchfailures;
  std::map<std::string, int> removefailures;

  std::vector<std::string> asked;    ///< every stat and exists, in order
  std::vector<std::thread::id> askers;  ///< the thread of each of them
  std::vector<std::string> touched;  ///< touch calls that succeeded
  std::vector<std::string> created;
  std::vector<std::string> removed;
  int invalidations = 0;
  /// Guards the records of questions asked from the pool's threads; each
  /// disk has its own (a copy of a disk takes a fresh one).
  struct asklock {
    std::mutex m;
    asklock() = default;
    asklock(const asklock&) {}
    asklock& operator=(const asklock&) { return *this; }
  } askedlock;
  /// Called before each stat is answered, on the thread that asks.
  std::function<void()> beforeask;
  /// Makes each stat wait until two threads have asked, so that one thread
  /// of a pool cannot answer a whole batch before the others start, however
  /// the threads are scheduled; a pool that leaves the work to one thread
  /// shows after one wait (of 30 seconds at most).
  void waitfortwoaskers();

  /// Puts a file with the time `time` (0: the clock) on the disk.
  void create(const std::string& name, host::filetime_t time = 0);
  /// Moves the clock on by one tick (a nanosecond) and returns the new time.
  host::filetime_t tick() { return ++clock; }
  /// How many times `name` was asked about.
  int askedcount(const std::string& name) const;

  host::filetime_t stat(const std::string& name) override;
  bool exists(const std::string& name) override;
  int touch(const std::string& name) override;
  int createempty(const std::string& name) override;
  int remove(const std::string& name) override;
  bool readbytes(const std::string& name, std::string& data, host::filestatus& status) override;
  void invalidate() override { ++invalidations; }
  /// Asks stat on the platform's pool of threads, as the real disk does.
  std::unique_ptr<timebatch> asktimes(const batchplan& plan,
                                      const volatile std::sig_atomic_t& stop) override;
};

#endif
