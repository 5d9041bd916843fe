// The real disk and its cache of file times.
#include "disk.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>

#include "dosname.h"
#include "nameindex.h"

namespace {

/// The errno of the host call that just failed (never 0, so a failure is
/// never taken for success).
int lasterror() { return errno != 0 ? errno : EIO; }

}  // namespace

// Names come as the makefile writes them; the file system is asked under
// the host's form of the name. Everything above keeps the written name, so
// obj\a.obj and obj/a.obj stay two targets (and two cache entries).

host::filetime_t hostdisk::stat(const std::string& name) { return host::mtime(hostpath(name)); }

bool hostdisk::exists(const std::string& name) { return host::exists(hostpath(name)); }

bool diskinterface::readbytes(const std::string& name, std::string& data, host::filestatus& status) {
  data.clear();
  return host::readpieces(
      hostpath(name).c_str(),
      [](void* ctx, const char* piece, std::size_t size) { static_cast<std::string*>(ctx)->append(piece, size); },
      &data, status);
}

bool hostdisk::names(const std::string& dir, std::string& into, int& err) {
  return host::readnames(dir, into, err);
}

bool diskinterface::names(const std::string&, std::string&, int& err) {
  err = ENOTSUP;
  return false;
}

namespace {

/// The platform's pool: DOS names are asked under their host form, kept
/// until the end.
struct hostbatch : timebatch {
  hostbatch(const batchplan& plan, const volatile std::sig_atomic_t& stop)
      : queue(plan.threads, plan.pernames, stop) {}
  void add(const char* name) override {
    /// Most names are in the host's form already and are asked as they are.
    if (std::strchr(name, '\\') != nullptr) name = changed.emplace_back(hostpath(name)).c_str();
    queue.add(name);
  }
  bool finish() override { return queue.finish(); }
  host::filetime_t time(std::size_t k) const override { return queue.time(k); }

  host::timequeue queue;
  std::deque<std::string> changed;
};

/// Each name asked in turn, in finish.
struct serialbatch : timebatch {
  serialbatch(diskinterface& disk, const volatile std::sig_atomic_t& stop) : disk(disk), stop(stop) {}
  void add(const char* name) override { names.push_back(name); }
  bool finish() override {
    for (; times.size() < names.size(); times.push_back(disk.stat(names[times.size()])))
      if (stop) return false;
    return true;
  }
  host::filetime_t time(std::size_t k) const override { return times[k]; }

  diskinterface& disk;
  const volatile std::sig_atomic_t& stop;
  std::vector<const char*> names;
  std::vector<host::filetime_t> times;
};

}  // namespace

std::unique_ptr<timebatch> hostdisk::asktimes(const batchplan& plan,
                                              const volatile std::sig_atomic_t& stop) {
  return std::make_unique<hostbatch>(plan, stop);
}

int hostdisk::touch(const std::string& name) {
  errno = 0;
  return host::touch(hostpath(name)) ? 0 : lasterror();
}

int hostdisk::createempty(const std::string& name) {
  errno = 0;
  return host::createempty(hostpath(name)) ? 0 : lasterror();
}

int hostdisk::remove(const std::string& name) {
  errno = 0;
  return host::remove(hostpath(name)) ? 0 : lasterror();
}

std::uint64_t diskinterface::generation() {
  /// One count for the process: no two disks of the program, of any run,
  /// give the same number.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

std::unique_ptr<timebatch> diskinterface::asktimes(const batchplan& plan,
                                                   const volatile std::sig_atomic_t& stop) {
  (void)plan;
  return std::make_unique<serialbatch>(*this, stop);
}

std::size_t cachingdisk::findindex(std::string_view name) {
  /// The engine asks about a target and its source several times in a
  /// row, and after a batch in about the order the batch named them: such
  /// a name is one of the files next to the last one found, and is found
  /// there without a hash and without a probe of the table.
  static constexpr int near[] = {0, 1, -1, 2, -2};
  for (int d : near) {
    const std::size_t k = last + static_cast<std::size_t>(d);
    if (k >= files.size()) continue;
    const file& f = files[k];
    if (f.namelength == name.size() && std::memcmp(names.data() + f.nameat, name.data(), name.size()) == 0)
      return last = k;
  }
  return last = lookup(name, namehash(name));
}

std::size_t cachingdisk::lookup(std::string_view name, std::size_t hash) {
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask; slots[i].index != 0; i = (i + 1) & mask) {
    if (slots[i].tag != tag) continue;
    file& f = files[slots[i].index - 1];
    if (std::string_view(names.data() + f.nameat, f.namelength) == name) return slots[i].index - 1;
  }
  /// Offsets and counts are 32 bits: a run that would need more starts
  /// the cache afresh, which only costs asking again.
  if (names.size() + name.size() > UINT32_MAX || files.size() + 1 >= UINT32_MAX) forget();
  if (2 * (files.size() + 1) > slots.size()) grow(slots.size() * 2);
  file f;
  f.nameat = static_cast<std::uint32_t>(names.size());
  f.namelength = static_cast<std::uint32_t>(name.size());
  names += name;
  files.push_back(f);
  place(files.size() - 1, hash);
  return files.size() - 1;
}

void cachingdisk::prefetch(const std::string& name) {
  __builtin_prefetch(&slots[namehash(name) & (slots.size() - 1)]);
}

void cachingdisk::place(std::size_t i, std::size_t hash) {
  const std::size_t mask = slots.size() - 1;
  std::size_t at = hash & mask;
  while (slots[at].index != 0) at = (at + 1) & mask;
  slots[at] = slot{static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(i + 1)};
  files[i].slot = static_cast<std::uint32_t>(at);
}

void cachingdisk::grow(std::size_t size) {
  /// The table stays at most half full.
  slots.assign(size, slot{});
  for (std::size_t i = 0; i < files.size(); ++i) {
    const file& f = files[i];
    place(i, namehash(std::string_view(names.data() + f.nameat, f.namelength)));
  }
}

void cachingdisk::forget() {
  ++forgets;
  dirs.changed();
  last = 0;
  for (const file& f : files) slots[f.slot] = slot{};
  files.clear();
  names.clear();
}

bool cachingdisk::listedabsent(std::string_view name, bool search) {
  /// The directories are read under the host's form of the names.
  if (name.find('\\') == std::string_view::npos) return dirs.absent(name, search);
  return dirs.absent(hostpath(std::string(name)), search);
}

void cachingdisk::missed(std::string_view name) {
  if (name.find('\\') == std::string_view::npos) {
    dirs.missed(name);
  } else {
    dirs.missed(hostpath(std::string(name)));
  }
}

bool cachingdisk::sample(std::string_view name) {
  if (name.find('\\') == std::string_view::npos) return dirs.sample(name);
  return dirs.sample(hostpath(std::string(name)));
}

host::filetime_t cachingdisk::stat(const std::string& name) {
  /// A name its directory does not hold takes no place in the table: a
  /// suffix search tries many.
  if (absent(name, false)) return host::NOTIME;
  entry& e = find(name);
  if (!e.hastime) {
    e.time = inner.stat(name);
    if (e.time == host::NOTIME) missed(name);
    e.hastime = true;
  }
  return e.time;
}

bool cachingdisk::exists(const std::string& name) {
  if (absent(name, false)) return false;
  entry& e = find(name);
  if (!e.hasexists) {
    e.exists = inner.exists(name);
    e.hasexists = true;
  }
  return e.exists;
}

/// The names of a batch in the cache's table. A name without a time is
/// handed to the other disk's batch once, however often it comes. The
/// names wait a few turns before they are looked up: meanwhile their
/// places in the table are loaded, so a batch of many new names does not
/// wait for memory at each.
struct cachingdisk::batch : timebatch {
  batch(cachingdisk& cache, std::unique_ptr<timebatch> inner, std::size_t expected)
      : cache(cache), inner(std::move(inner)), forgets(cache.forgets) {
    fileof.reserve(expected);
    asked.reserve(expected);
  }
  ~batch() override { release(); }

  void add(const char* name) override { put(name, false); }
  void probe(const char* name) override { put(name, true); }
  bool finish() override {
    for (std::size_t i = count > waiting ? count - waiting : 0; i < count; ++i)
      if (cache.forgets == forgets) take(pending[i % waiting]);
    count = 0;
    const bool complete = inner->finish() && cache.forgets == forgets;
    if (complete) {
      for (std::size_t j = 0; j < asked.size(); ++j) {
        const file& f = cache.files[asked[j]];
        entry& e = cache.files[asked[j]].e;
        e.time = inner->time(j);
        e.hastime = true;
        if (e.time == host::NOTIME)
          cache.missed(std::string_view(cache.names.data() + f.nameat, f.namelength));
      }
    }
    release();
    return complete;
  }
  host::filetime_t time(std::size_t k) const override {
    return fileof[k] == nofile ? host::NOTIME : cache.files[fileof[k]].e.time;
  }

 private:
  struct name {
    const char* text;
    std::size_t length;  ///< of text, found once
    std::size_t hash;
    bool search;  ///< a suffix search's source (probe)
  };
  static constexpr std::size_t waiting = 16;

  void put(const char* name, bool search) {
    if (cache.forgets != forgets) return;
    if (count >= waiting) take(pending[count % waiting]);
    const std::string_view text(name);
    const std::size_t hash = namehash(text);
    __builtin_prefetch(&cache.slots[hash & (cache.slots.size() - 1)]);
    pending[count % waiting] = {name, text.size(), hash, search};
    ++count;
  }

  /// The place of a name that its directory does not hold: none.
  static constexpr std::uint32_t nofile = UINT32_MAX;

  void take(const name& n) {
    const std::string_view text(n.text, n.length);
    /// Reading a directory forgets nothing: the places stay the names'.
    if (cache.absent(text, n.search)) {
      fileof.push_back(nofile);
      return;
    }
    /// The first names of a directory not read yet are asked at once: a
    /// batch of names that have no files (targets not made yet) is then
    /// answered by the directory's names instead of a question each.
    if (cache.sample(text)) {
      cache.stat(std::string(text));
      if (cache.forgets != forgets) return;
    }
    const auto k = static_cast<std::uint32_t>(cache.lookup(text, n.hash));
    /// The table was started afresh on the way (it reached its limits):
    /// the places taken so far are no longer these names'.
    if (cache.forgets != forgets) return;
    fileof.push_back(k);
    entry& e = cache.files[k].e;
    if (e.hastime || e.asking) return;
    e.asking = true;
    asked.push_back(k);
    inner->add(n.text);
  }
  /// Clears the marks of the names being asked about.
  void release() {
    if (cache.forgets == forgets)
      for (std::uint32_t k : asked) cache.files[k].e.asking = false;
    asked.clear();
  }

  cachingdisk& cache;
  std::unique_ptr<timebatch> inner;
  std::uint64_t forgets;
  name pending[waiting] = {};
  std::size_t count = 0;              ///< names added (the last `waiting` still pending)
  std::vector<std::uint32_t> fileof;  ///< each name's place in the table
  std::vector<std::uint32_t> asked;   ///< the places asked about, in order
};

std::unique_ptr<timebatch> cachingdisk::asktimes(const batchplan& plan,
                                                 const volatile std::sig_atomic_t& stop) {
  /// Room for the names to come at once, instead of growing step by step.
  const std::size_t want = files.size() + plan.expected;
  if (want < UINT32_MAX) {
    std::size_t size = slots.size();
    while (size < 2 * want) size *= 2;
    if (size != slots.size()) grow(size);
    files.reserve(want);
  }
  return std::make_unique<batch>(*this, inner.asktimes(plan, stop), plan.expected);
}

int cachingdisk::touch(const std::string& name) {
  forget();
  return inner.touch(name);
}

int cachingdisk::createempty(const std::string& name) {
  forget();
  return inner.createempty(name);
}

int cachingdisk::remove(const std::string& name) {
  forget();
  return inner.remove(name);
}

