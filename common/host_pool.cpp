// File times asked on several threads, on a POSIX host.
//
// The names are kept in blocks; a full block goes into a queue that the
// threads take from, so the caller goes on handing in names while the
// threads ask. The threads are the program's: made when a queue first
// wants them, they wait between queues and live as long as the program
// (a copy of the program made by fork starts without them and makes its
// own). They hold every signal back, so the stop signals keep reaching
// the main thread, whose handler passes them on to the children
// (host_process.cpp).
#include "host.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int maxthreads = 16;

/// Names a block: as many as one thread asks about in about a millisecond,
/// so the threads end close together and taking a block costs nothing.
constexpr std::size_t blocksize = 256;

filetime_t askmtime(void*, const char* name) { return mtime(name); }

/// The program's threads, and the queue they help with.
struct workers {
  explicit workers(pid_t owner) : owner(owner) {}
  const pid_t owner;  ///< the process the threads belong to
  std::mutex m;
  std::condition_variable called;  ///< a queue wants help
  int threads = 0;
  void* current = nullptr;  ///< the queue being helped (a timequeue's state)
  int wanted = 0;           ///< threads it still wants
  /// Told when the last thread has left a queue; lives with the pool, so
  /// that the thread that tells it touches nothing of a queue that may
  /// be gone the moment it has left.
  std::atomic<unsigned> left{0};
};

workers* threadsofthis = nullptr;

/// A copy made by fork has none of its parent's threads, and their lock
/// may have been held by one of them: it leaves the parent's pool alone
/// and makes its own when it first needs one.
void forgetpool() { threadsofthis = nullptr; }

workers& pool() {
  static const bool told = ::pthread_atfork(nullptr, nullptr, forgetpool) == 0;
  /// Without the handler a copy is told by its process id, asked each time.
  if (threadsofthis != nullptr && !told && threadsofthis->owner != ::getpid())
    threadsofthis = nullptr;
  if (threadsofthis == nullptr) threadsofthis = new workers(told ? 0 : ::getpid());
  return *threadsofthis;
}

}  // namespace

struct timequeue::state {
  /// Each part of the state that one side writes while the other reads
  /// its own part starts a cache line of its own, so that the caller,
  /// handing in a name, and the threads, asking, do not wait for each
  /// other's lines; the blocks too.
  struct alignas(64) block {
    std::size_t used = 0;
    const char* names[blocksize];
    filetime_t times[blocksize];
  };

  int most = 1;
  std::size_t pernames = 1;
  const volatile std::sig_atomic_t* stop = nullptr;
  askfn ask = askmtime;
  void* job = nullptr;

  // The caller's alone.
  alignas(64) std::vector<std::unique_ptr<block>> blocks;
  std::size_t count = 0;
  std::size_t queued = 0;  ///< blocks handed to the threads
  int helpers = 0;         ///< threads asked to help
  bool finished = false;

  // Shared, under `m`.
  alignas(64) std::mutex m;
  std::condition_variable more;
  std::vector<block*> ready;
  std::size_t taken = 0;  ///< ready[taken] is the next block to ask about
  bool closed = false;    ///< no more blocks will come
  std::atomic<bool> stopped{false};
  std::atomic<bool> abandoned{false};

  /// Threads that help now: one joins under the pool's lock while the
  /// queue is the pool's, and leaves on its own.
  alignas(64) std::atomic<int> attached{0};
  workers* crew = nullptr;  ///< the pool whose threads were asked

  /// The stop flag is set by a signal handler on the calling thread, so
  /// only that thread reads it; it tells the others through `abandoned`.
  void lookatstop() {
    if (*stop) abandoned.store(true, std::memory_order_relaxed);
  }

  /// Asks about the blocks as they come until the queue is closed and empty.
  void work(bool caller) {
    for (;;) {
      block* b = nullptr;
      {
        std::unique_lock<std::mutex> lock(m);
        more.wait(lock, [&] { return taken < ready.size() || closed; });
        if (taken == ready.size()) return;
        b = ready[taken++];
      }
      if (caller) lookatstop();
      if (abandoned.load(std::memory_order_relaxed)) {
        stopped.store(true, std::memory_order_relaxed);
        continue;
      }
      for (std::size_t i = 0; i < b->used; ++i) {
        /// The handler runs on the calling thread, between two of its
        /// names: it tells the others at once, before they take more.
        if (caller) lookatstop();
        b->times[i] = ask(job, b->names[i]);
      }
    }
  }

  /// A thread leaves the queue; the last one tells the caller, through
  /// the pool, since the queue may be gone once the count is down.
  static void leave(state* s, workers& w) {
    if (s->attached.fetch_sub(1) == 1) {
      w.left.fetch_add(1);
      w.left.notify_all();
    }
  }

  /// A thread of the program: helps the queue it was made for, then each
  /// queue that calls it. It takes the pool's lock only between queues,
  /// so a new thread starts asking at once.
  static void* thread(void* arg) {
    state* s = static_cast<state*>(arg);
    workers& w = *s->crew;
    s->work(false);
    leave(s, w);
    std::unique_lock<std::mutex> lock(w.m);
    for (;;) {
      w.called.wait(lock, [&] { return w.current != nullptr && w.wanted > 0; });
      s = static_cast<state*>(w.current);
      --w.wanted;
      s->attached.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      s->work(false);
      leave(s, w);
      lock.lock();
    }
    return nullptr;
  }

  /// Asks one more thread to help, making it if the program has too few.
  void startthread() {
    workers& w = pool();
    crew = &w;
    std::lock_guard<std::mutex> lock(w.m);
    /// Another queue has the threads (none should): this one asks alone.
    if (w.current != nullptr && w.current != this) {
      most = helpers + 1;
      return;
    }
    w.current = this;
    if (w.threads < helpers + 1) {
      /// A new thread starts with the mask of the one that makes it.
      sigset_t all, old;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &old);
      pthread_attr_t attr;
      pthread_attr_init(&attr);
      pthread_attr_setstacksize(&attr, 256 * 1024);
      pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
      pthread_t t;
      /// The new thread joins this queue before it starts, and is not
      /// called with the idle ones.
      attached.fetch_add(1, std::memory_order_relaxed);
      const bool made = pthread_create(&t, &attr, thread, this) == 0;
      pthread_attr_destroy(&attr);
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
      /// A thread that cannot be had leaves its share to the others.
      if (!made) {
        attached.fetch_sub(1, std::memory_order_relaxed);
        most = helpers + 1;
        if (helpers == 0) w.current = nullptr;
        return;
      }
      ++w.threads;
      ++helpers;
      return;
    }
    ++helpers;
    ++w.wanted;
    w.called.notify_one();
  }

  void queue(block* b) {
    lookatstop();
    {
      std::lock_guard<std::mutex> lock(m);
      ready.push_back(b);
    }
    ++queued;
    more.notify_one();
  }

  bool end() {
    if (finished) return !stopped.load(std::memory_order_relaxed);
    finished = true;
    if (queued < blocks.size()) queue(blocks.back().get());
    {
      std::lock_guard<std::mutex> lock(m);
      closed = true;
    }
    more.notify_all();
    work(true);
    if (helpers > 0) {
      /// The threads that helped leave the queue before it goes; those
      /// asked that did not come are asked no more.
      workers& w = *crew;
      {
        std::lock_guard<std::mutex> lock(w.m);
        if (w.current == this) {
          w.current = nullptr;
          w.wanted = 0;
        }
      }
      /// None joins now; the caller sleeps until the last one has left.
      for (;;) {
        const unsigned seen = w.left.load();
        if (attached.load() == 0) break;
        w.left.wait(seen);
      }
    }
    return !stopped.load(std::memory_order_relaxed);
  }
};

int poolsize() {
  static const int size = [] {
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
      n = std::min<long>(n > 0 ? n : maxthreads, CPU_COUNT(&allowed));
    return static_cast<int>(std::clamp<long>(n, 1, maxthreads));
  }();
  return size;
}

timequeue::timequeue(int threads, std::size_t pernames, const volatile std::sig_atomic_t& stop,
                     askfn ask, void* job)
    : s(std::make_unique<state>()) {
  s->most = std::clamp(threads, 1, poolsize());
  s->pernames = std::max<std::size_t>(pernames, 1);
  s->stop = &stop;
  if (ask != nullptr) s->ask = ask;
  s->job = job;
}

timequeue::~timequeue() {
  s->abandoned = true;
  s->end();
}

void timequeue::add(const char* name) {
  if (s->blocks.empty() || s->blocks.back()->used == blocksize) {
    if (!s->blocks.empty()) s->queue(s->blocks.back().get());
    s->blocks.push_back(std::make_unique<state::block>());
  }
  state::block& b = *s->blocks.back();
  b.names[b.used++] = name;
  ++s->count;
  if (s->helpers + 1 < s->most &&
      s->count >= static_cast<std::size_t>(s->helpers + 1) * s->pernames)
    s->startthread();
}

std::size_t timequeue::size() const { return s->count; }

bool timequeue::finish() { return s->end(); }

filetime_t timequeue::time(std::size_t k) const {
  return s->blocks[k / blocksize]->times[k % blocksize];
}

}  // namespace host
