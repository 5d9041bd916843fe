// The real disk and its cache of file times.
#include "disk.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "dosname.h"
#include "nameindex.h"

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

// Names come as the makefile writes them; the file system is asked under
// the host's form of the name. Everything above keeps the written name, so
// obj\a.obj and obj/a.obj stay two targets (and two cache entries).

host::filetime_t hostdisk::stat(const std::string& name) { return host::mtime(hostpath(name)); }

bool hostdisk::exists(const std::string& name) { return host::exists(hostpath(name)); }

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

cachingdisk::entry& cachingdisk::find(const std::string& name) {
  const std::size_t hash = namehash(name);
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask; slots[i].index != 0; i = (i + 1) & mask) {
    if (slots[i].tag != tag) continue;
    file& f = files[slots[i].index - 1];
    if (std::string_view(names.data() + f.nameat, f.namelength) == name) return f.e;
  }
  /// Offsets and counts are 32 bits: a run that would need more starts
  /// the cache afresh, which only costs asking again.
  if (names.size() + name.size() > UINT32_MAX || files.size() + 1 >= UINT32_MAX) forget();
  if (2 * (files.size() + 1) > slots.size()) grow();
  file f;
  f.nameat = static_cast<std::uint32_t>(names.size());
  f.namelength = static_cast<std::uint32_t>(name.size());
  names += name;
  files.push_back(f);
  place(files.size() - 1, hash);
  return files.back().e;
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

void cachingdisk::grow() {
  /// Twice the room: the table stays at most half full.
  slots.assign(slots.size() * 2, slot{});
  for (std::size_t i = 0; i < files.size(); ++i) {
    const file& f = files[i];
    place(i, namehash(std::string_view(names.data() + f.nameat, f.namelength)));
  }
}

void cachingdisk::forget() {
  for (const file& f : files) slots[f.slot] = slot{};
  files.clear();
  names.clear();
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
