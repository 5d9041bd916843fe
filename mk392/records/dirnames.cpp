// The names that directories hold, read once each.
#include "dirnames.h"

#include <cctype>
#include <cerrno>

#include "nameindex.h"

namespace {

/// Names missing in a directory before it is read for them.
constexpr std::size_t missesbeforereading = 4;

/// The names of a directory that a batch asks about alone before it hands
/// the rest on: enough to find the misses that lead to reading it.
constexpr std::size_t samplesperdirectory = 2 * missesbeforereading;

/// More than the step of the times that a file system keeps for a
/// directory's changes (two seconds on FAT, one on some others, a tick of
/// the kernel's clock on most): a directory whose time is older than its
/// reading by this shows every later change in its time.
constexpr host::filetime_t clockstep = 3 * host::onesecond;

/// A changed directory is read again when asking name by name has cost
/// about what reading it costs (a name read costs a fraction of a question).
constexpr std::size_t namesperquestion = 16;

/// The directory and file parts of a name in the host's form.
void split(std::string_view name, std::string_view& dir, std::string_view& file) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    dir = ".";
    file = name;
  } else {
    dir = name.substr(0, slash == 0 ? 1 : slash);
    file = name.substr(slash + 1);
  }
}

}  // namespace

dirnames::listing* dirnames::find(std::string_view dir, bool make) {
  /// The names asked one after another are mostly in one directory.
  if (last != nullptr && lastdir == dir) return last;
  auto it = dirs.find(std::string(dir));
  if (it == dirs.end()) {
    if (!make) return nullptr;
    it = dirs.emplace(std::string(dir), listing{}).first;
  }
  lastdir.assign(dir);
  last = &it->second;
  return last;
}

bool dirnames::holds(const listing& l, std::string_view file) const {
  const std::size_t mask = l.table.size() - 1;
  for (std::size_t i = namehash(file) & mask; l.table[i] != 0; i = (i + 1) & mask) {
    const char* n = l.names.data() + (l.table[i] - 1);
    if (std::string_view(n) == file) return true;
  }
  return false;
}

void dirnames::read(const std::string& dir, listing& l) {
  if (!reader.lists()) {
    l.is = listing::state::unusable;
    return;
  }
  ++readcount;
  l.names.clear();
  l.count = 0;
  l.asked = 0;
  l.misses = 0;
  /// The time first: a change while the names are read shows later.
  const host::filetime_t before = reader.time(dir);
  int err = 0;
  if (!reader.names(dir, l.names, err)) {
    l.names.clear();
    /// A directory that is not there holds nothing until it is made (its
    /// time then tells); one that cannot be read is asked name by name.
    if (before != host::NOTIME || (err != ENOENT && err != ENOTDIR) || l.names.size() >= UINT32_MAX) {
      l.is = listing::state::unusable;
      return;
    }
  }
  if (l.names.size() >= UINT32_MAX) {
    l.is = listing::state::unusable;
    return;
  }
  for (const char c : l.names) l.count += c == '\0';
  std::size_t size = 16;
  while (size < 2 * l.count + 2) size *= 2;
  l.table.assign(size, 0);
  const std::size_t mask = size - 1;
  std::string_view swapped;
  for (std::size_t at = 0; at < l.names.size();) {
    const std::string_view n(l.names.data() + at);
    std::size_t i = namehash(n) & mask;
    while (l.table[i] != 0) i = (i + 1) & mask;
    l.table[i] = static_cast<std::uint32_t>(at + 1);
    if (swapped.empty())
      for (const char c : n)
        if (std::isalpha(static_cast<unsigned char>(c))) {
          swapped = n;
          break;
        }
    at += n.size() + 1;
  }
  /// On a file system that ignores case, any case of a name finds the file:
  /// such a directory is asked name by name.
  if (!swapped.empty()) {
    std::string other(swapped);
    for (char& c : other) {
      const auto u = static_cast<unsigned char>(c);
      c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    if (!holds(l, other) && reader.time(dir == "/" ? "/" + other : dir + "/" + other) != host::NOTIME) {
      l.is = listing::state::unusable;
      return;
    }
  }
  l.is = listing::state::read;
  l.time = before;
  l.showschanges = before == host::NOTIME || reader.now() - before > clockstep;
  l.checked = generation;
}

bool dirnames::stands(const std::string& dir, listing& l) {
  if (l.checked == generation) return true;
  if (l.showschanges && reader.time(dir) == l.time) {
    l.checked = generation;
    return true;
  }
  return false;
}

bool dirnames::absent(std::string_view name, bool search) {
  /// Until a directory was missing enough names to be read, none answers.
  if (!mayanswer) return false;
  std::string_view dirpart, file;
  split(name, dirpart, file);
  if (file.empty() || file == "." || file == "..") return false;
  listing* found = find(dirpart, false);
  if (found == nullptr) return false;
  listing& l = *found;
  const std::string& dir = lastdir;  // find() left the name of the directory there
  switch (l.is) {
    case listing::state::unusable:
      return false;
    case listing::state::unread:
      /// A directory whose names are found costs nothing to read.
      if (l.misses < missesbeforereading) return false;
      read(dir, l);
      if (l.is != listing::state::read) return false;
      break;
    case listing::state::read:
      if (!stands(dir, l)) {
        /// Changed since it was read: asked name by name until that has
        /// cost about what reading it again costs.
        if (++l.asked * namesperquestion < l.count + 64 && !search) return false;
        read(dir, l);
        if (l.is != listing::state::read) return false;
      }
      break;
  }
  return !holds(l, file);
}

bool dirnames::sample(std::string_view name) {
  /// Most names of a batch are in the directory of the one before: when
  /// that one takes no more samples, its name at the start tells.
  if (last != nullptr && (last->is != listing::state::unread || last->sampled >= samplesperdirectory) &&
      name.size() > lastdir.size() && name[lastdir.size()] == '/' && name.compare(0, lastdir.size(), lastdir) == 0 &&
      name.find('/', lastdir.size() + 1) == std::string_view::npos)
    return false;
  if (!reader.lists()) return false;
  std::string_view dir, file;
  split(name, dir, file);
  if (file.empty() || file == "." || file == "..") return false;
  listing& l = *find(dir, true);
  if (l.is != listing::state::unread || l.sampled >= samplesperdirectory) return false;
  ++l.sampled;
  return true;
}

void dirnames::missed(std::string_view name) {
  std::string_view dir, file;
  split(name, dir, file);
  listing& l = *find(dir, true);
  if (l.is == listing::state::unread && ++l.misses >= missesbeforereading) mayanswer = true;
}
