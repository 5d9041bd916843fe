// An in-memory disk for tests.
#include "disk_fake.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

// Replaces an existing entry of that name and leaves `created` alone, so files a test sets up
// don't mix with those made through createempty.
void fakedisk::create(const std::string& name, host::filetime_t time) {
  files[name] = time != 0 ? time : clock;
}

// Takes no lock, so call it only once no pool thread is still asking.
int fakedisk::askedcount(const std::string& name) const {
  return static_cast<int>(std::count(asked.begin(), asked.end(), name));
}

namespace {

struct fakebatch : timebatch {
  fakebatch(fakedisk& disk, const batchplan& plan, const volatile std::sig_atomic_t& stop)
      : queue(plan.threads, plan.pernames, stop, ask, &disk) {}
  // Static, since the queue is given a plain function and passes the disk back as an untyped
  // pointer.
  static host::filetime_t ask(void* disk, const char* name) { return static_cast<fakedisk*>(disk)->stat(name); }
  void add(const char* name) override { queue.add(name); }
  bool finish() override { return queue.finish(); }
  host::filetime_t time(std::size_t k) const override { return queue.time(k); }
  host::timequeue queue;
};

}  // namespace

// The hook runs before askedlock is taken: a hook that waits for a second thread would otherwise
// keep that thread out.
host::filetime_t fakedisk::stat(const std::string& name) {
  if (beforeask) beforeask();
  std::lock_guard<std::mutex> lock(askedlock.m);
  asked.push_back(name);
  askers.push_back(std::this_thread::get_id());
  auto it = files.find(name);
  return it != files.end() ? it->second : host::NOTIME;
}

void fakedisk::waitfortwoaskers() {
  struct waiting {
    std::mutex m;
    std::condition_variable cv;
    std::set<std::thread::id> asking;
    bool invain = false;
  };
  // Shared, because the hook outlives this call and a std::function needs a copyable target, which
  // a mutex is not.
  auto w = std::make_shared<waiting>();
  beforeask = [w] {
    std::unique_lock<std::mutex> lock(w->m);
    w->asking.insert(std::this_thread::get_id());
    w->cv.notify_all();
    // The first asker finds one id and sleeps, releasing the lock; a second thread makes it two
    // and wakes it. Ids stay in the set, so later stats pass at once. After a timeout `invain`
    // spares the remaining stats the wait.
    if (!w->invain && !w->cv.wait_for(lock, std::chrono::seconds(30), [&] { return w->asking.size() > 1; }))
      w->invain = true;
  };
}

bool fakedisk::exists(const std::string& name) {
  std::lock_guard<std::mutex> lock(askedlock.m);
  asked.push_back(name);
  askers.push_back(std::this_thread::get_id());
  return files.count(name) != 0;
}

std::unique_ptr<timebatch> fakedisk::asktimes(const batchplan& plan,
                                              const volatile std::sig_atomic_t& stop) {
  return std::make_unique<fakebatch>(*this, plan, stop);
}

int fakedisk::touch(const std::string& name) {
  // A planned failure wins over the lookup, even for a name not on the disk, and leaves time and
  // record unchanged.
  auto f = touchfailures.find(name);
  if (f != touchfailures.end()) return f->second;
  auto it = files.find(name);
  if (it == files.end()) return ENOENT;
  it->second = clock;
  touched.push_back(name);
  return 0;
}

bool fakedisk::readbytes(const std::string& name, std::string& data, host::filestatus& status) {
  auto it = files.find(name);
  if (it == files.end()) return false;
  // Presence is decided by `files` alone; `contents` only supplies bytes, so a file without an
  // entry there reads as size 0.
  auto c = contents.find(name);
  data = c != contents.end() ? c->second : std::string();
  status = {true, it->second, data.size()};
  return true;
}

int fakedisk::createempty(const std::string& name) {
  files[name] = clock;
  created.push_back(name);
  return 0;
}

int fakedisk::remove(const std::string& name) {
  auto f = removefailures.find(name);
  if (f != removefailures.end()) return f->second;
  auto it = files.find(name);
  if (it == files.end()) return ENOENT;
  files.erase(it);
  removed.push_back(name);
  return 0;
}
