// The real disk and its cache of file times.
#include "disk.h"

#include <cerrno>
#include <functional>

namespace {

/// The errno of the host call that just failed (never 0, so a failure is
/// never taken for success).
int lasterror() { return errno != 0 ? errno : EIO; }

hostdisk realfiles;
/// Never destroyed: dropping a table of every file of the run at the very
/// end would only cost time.
cachingdisk& realdisk = *new cachingdisk(realfiles);
diskinterface* current = &realdisk;

}  // namespace

host::filetime_t hostdisk::stat(const std::string& name) { return host::mtime(name); }

bool hostdisk::exists(const std::string& name) { return host::exists(name); }

int hostdisk::touch(const std::string& name) {
  errno = 0;
  return host::touch(name) ? 0 : lasterror();
}

int hostdisk::createempty(const std::string& name) {
  errno = 0;
  return host::createempty(name) ? 0 : lasterror();
}

int hostdisk::remove(const std::string& name) {
  errno = 0;
  return host::remove(name) ? 0 : lasterror();
}

cachingdisk::entry& cachingdisk::find(const std::string& name) {
  const std::size_t hash = std::hash<std::string>{}(name);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    slot& s = slots[i];
    if (s.generation != generation) {
      if (2 * (used + 1) > slots.size()) {
        grow();
        return find(name);
      }
      s.hash = hash;
      s.generation = generation;
      s.name = name;
      s.e = entry{};
      ++used;
      return s.e;
    }
    if (s.hash == hash && s.name == name) return s.e;
  }
}

void cachingdisk::grow() {
  /// Four times the room: a run that asks about many files grows the
  /// table only a few times.
  std::vector<slot> old(slots.size() * 4);
  old.swap(slots);
  const std::size_t mask = slots.size() - 1;
  for (slot& s : old) {
    if (s.generation != generation) continue;
    std::size_t i = s.hash & mask;
    while (slots[i].generation == generation) i = (i + 1) & mask;
    slots[i] = std::move(s);
  }
}

void cachingdisk::forget() {
  used = 0;
  if (++generation == 0) {
    /// After four thousand million generations the old marks could come
    /// back: start the table afresh.
    for (slot& s : slots) s.generation = 0;
    generation = 1;
  }
}

host::filetime_t cachingdisk::stat(const std::string& name) {
  entry& e = find(name);
  if (!e.hastime) {
    e.time = inner.stat(name);
    e.hastime = true;
  }
  return e.time;
}

bool cachingdisk::exists(const std::string& name) {
  entry& e = find(name);
  if (!e.hasexists) {
    e.exists = inner.exists(name);
    e.hasexists = true;
  }
  return e.exists;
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

diskinterface& disk() { return *current; }

void setdisk(diskinterface* d) {
  /// The files may have changed while another disk was in use.
  realdisk.invalidate();
  current = d != nullptr ? d : &realdisk;
}
