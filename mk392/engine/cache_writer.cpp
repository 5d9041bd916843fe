// The result cache's thread of stores.
#include "cache_writer.h"

#include "cache_key.h"
#include "host_store.h"

cachewriter::cachewriter(std::unique_ptr<cachestore> store) : out(std::move(store)) {
  /// The thread takes no signal: the stop signals are the main thread's.
  host::signalsblocked blocked;
  // Started in the body, when all members exist. A new thread inherits the signal mask of its
  // creator, so the signals must be blocked at this point.
  thread = std::thread([this] { work(); });
}

cachewriter::~cachewriter() { finish(); }

void cachewriter::add(cachetask task) {
  {
    std::lock_guard<std::mutex> hold(lock);
    tasks.push_back(std::move(task));
  }
  ready.notify_one();
}

void cachewriter::finish() {
  // A second call, such as the destructor's after an explicit finish, returns here.
  if (!thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(lock);
    // Set under the lock so that the thread cannot miss the wake-up between testing its condition
    // and waiting.
    ending = true;
  }
  ready.notify_one();
  thread.join();
  out->close();
}

std::vector<cachestatus> cachewriter::problems() {
  std::lock_guard<std::mutex> hold(lock);
  std::vector<cachestatus> p;
  p.swap(said);
  return p;
}

void cachewriter::work() {
  for (;;) {
    cachetask t;
    {
      std::unique_lock<std::mutex> hold(lock);
      ready.wait(hold, [this] { return ending || !tasks.empty(); });
      // `ending` alone does not stop the loop: the tasks still queued are taken first.
      if (tasks.empty()) return;
      t = std::move(tasks.front());
      tasks.pop_front();
    }
    // After a failure the remaining tasks are taken and dropped, so finish() does not wait for
    // more attempts.
    if (failed) continue;
    std::uint64_t bytes = 0;
    const cachestatus st = storetask(*out, t, bytes);
    storedbytes += bytes;
    if (st.what == cachestatus::found) {
      ++stored;
    } else if (st.what == cachestatus::failed) {
      failed = true;
      std::lock_guard<std::mutex> hold(lock);
      said.push_back(st);
    }
  }
}

cachestatus storetask(cachestore& out, cachetask& t, std::uint64_t& bytes) {
  actionresult result;
  for (std::size_t i = 0; i < t.files.size(); ++i) {
    cachedfile& f = t.files[i];
    f.hash = sha256hex(t.contents[i]);
    f.size = t.contents[i].size();
    if (cachestatus st = out.put(cachearea::cas, f.hash, t.contents[i]); st.what != cachestatus::found)
      return st;
    bytes += f.size;
    result.files.push_back(f);
  }
  cachemanifest one;
  one.variants.push_back(t.variant);
  // The key is made from the first key and this variant alone, before the variant has a key of its
  // own; cachelookup reads it from the manifest.
  t.variant.key = sha256hex(t.key + encodemanifest(one));
  if (cachestatus st = out.put(cachearea::ac, t.variant.key, encoderesult(result));
      st.what != cachestatus::found)
    return st;
  t.manifest.add(std::move(t.variant));
  actionresult entry;
  entry.stdoutraw = encodemanifest(t.manifest);
  // The manifest goes last, after the files and the result it leads to, so a stop on the way
  // leaves no variant pointing at a result not yet stored.
  return out.put(cachearea::ac, t.key, encoderesult(entry));
}
