// The local store of the result cache, and the choice of a store.
#include "cache_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "cache_http.h"
#include "cache_key.h"
#include "host.h"
#include "host_store.h"

const char* areaname(cachearea a) { return a == cachearea::ac ? "ac" : "cas"; }

namespace {

/// The file that counts the bytes of a store, and the lock that guards it
/// and the removal of entries.
constexpr const char* sizefile = "size";
constexpr const char* lockname = "lock";
/// A name a run writes an entry under starts with this; one left by a run
/// that was killed is removed when the store is trimmed.
constexpr const char* tempprefix = ".tmp.";
/// Numbers the temporary names of this process: two stores of one run (a
/// nested run's and its outer run's) never pick the same.
std::atomic<unsigned long> serial{0};
/// A temporary file this old belongs to no run that is still writing it.
constexpr std::int64_t staletemp = std::int64_t(3600) * 1000000000;

/// Makes `dir` and the directories above it that are missing.
bool makedirs(const std::string& dir, unsigned mode, bool& made, int& err) {
  if (host::makedirectory(dir, mode, made, err)) return true;
  if (err != ENOENT) return false;
  const std::size_t slash = dir.find_last_of('/', dir.size() > 1 ? dir.size() - 2 : 0);
  if (slash == std::string::npos || slash == 0) return false;
  bool above = false;
  if (!makedirs(dir.substr(0, slash), mode, above, err)) return false;
  return host::makedirectory(dir, mode, made, err);
}

std::string why(const std::string& what, int err) { return what + ": " + host::errortext(err); }

/// A write that failed: the reads go on.
cachestatus writefailed(std::string text) {
  cachestatus st = cachestatus::error(std::move(text));
  st.down = false;
  return st;
}

}  // namespace

std::unique_ptr<dirstore> dirstore::open(const std::string& dir, std::uint64_t limit, bool writes,
                                         cachestatus& status) {
  std::string root = dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  bool made = false;
  int err = 0;
  if (!makedirs(root, 0700, made, err)) {
    status = cachestatus::error(why(root, err));
    return nullptr;
  }
  auto s = std::unique_ptr<dirstore>(new dirstore);
  s->dir = root;
  s->limit = limit;
  s->writing = writes;
  status = cachestatus::ok();
  return s;
}

std::string dirstore::path(cachearea area, const std::string& hash) const {
  return dir + '/' + areaname(area) + '/' + hash.substr(0, 2) + '/' + hash;
}

cachestatus dirstore::get(cachearea area, const std::string& hash, std::string& data) {
  data.clear();
  if (stopped || !ishash(hash)) return cachestatus::none();
  const std::string name = path(area, hash);
  int err = 0;
  ++traffic.gets;
  if (!host::readfile(name, data, err)) {
    if (err == ENOENT || err == ENOTDIR) return cachestatus::none();
    stopped = true;
    return cachestatus::error(why(name, err));
  }
  traffic.bytesin += data.size();
  /// What is read is what was written, or it is not used.
  bool whole = false;
  if (area == cachearea::cas) {
    whole = sha256hex(data) == hash;
  } else if (data.size() > 64 && data[64] == '\n') {
    whole = sha256hex(std::string_view(data).substr(65)) == std::string_view(data).substr(0, 64);
    if (whole) data.erase(0, 65);
  }
  if (!whole) {
    data.clear();
    if (writing) host::remove(name);
    return cachestatus::poisoned(name + " does not match its hash");
  }
  /// Its time is that of its last use.
  if (writing) host::touchnow(name);
  return cachestatus::ok();
}

cachestatus dirstore::put(cachearea area, const std::string& hash, const std::string& data) {
  if (!writing || stopped || !ishash(hash)) return cachestatus::none();
  const std::string name = path(area, hash);
  /// A content is the same whoever wrote it: one that is there stays.
  if (area == cachearea::cas && host::exists(name)) {
    host::touchnow(name);
    return cachestatus::ok();
  }
  const std::string sub = name.substr(0, name.size() - hash.size() - 1);
  bool made = false;
  int err = 0;
  if (!makedirs(sub, 0777, made, err)) return writefailed(why(sub, err));
  std::string bytes;
  const std::string* out = &data;
  if (area == cachearea::ac) {
    bytes = sha256hex(data);
    bytes += '\n';
    bytes += data;
    out = &bytes;
  }
  const std::string temp = sub + '/' + tempprefix + std::to_string(host::processid()) + '.' +
                           std::to_string(++serial);
  /// Not synced: an entry that a crash left damaged does not match its
  /// hash, and is refused and removed when it is read.
  if (!host::writereplace(temp, name, *out, err, 0644, true)) return writefailed(why(name, err));
  ++traffic.puts;
  traffic.bytesout += out->size();
  added += out->size();
  return cachestatus::ok();
}

namespace {

/// Every entry of a store (and every temporary file in its places).
struct storefile {
  std::string name;
  std::uint64_t size;
  std::int64_t used;
  bool temp;
};

std::vector<storefile> listall(const std::string& dir) {
  std::vector<storefile> all;
  for (cachearea a : {cachearea::ac, cachearea::cas}) {
    const std::string area = dir + '/' + areaname(a);
    std::vector<host::entrystatus> subs;
    int err = 0;
    if (!host::listdirectory(area, subs, err)) continue;
    for (const host::entrystatus& sub : subs) {
      if (!sub.directory) continue;
      const std::string subdir = area + '/' + sub.name;
      std::vector<host::entrystatus> files;
      if (!host::listdirectory(subdir, files, err)) continue;
      for (const host::entrystatus& f : files) {
        if (!f.regular) continue;
        const bool temp = f.name.rfind(tempprefix, 0) == 0;
        all.push_back({subdir + '/' + f.name, f.size, f.mtimens, temp});
      }
    }
  }
  return all;
}

}  // namespace

std::uint64_t dirstore::measure() {
  std::uint64_t total = 0;
  for (const storefile& f : listall(dir))
    if (!f.temp) total += f.size;
  return total;
}

std::uint64_t dirstore::trim(std::uint64_t keep) {
  std::vector<storefile> all = listall(dir);
  const std::int64_t now = host::nowns();
  std::uint64_t total = 0;
  std::vector<storefile> entries;
  for (storefile& f : all) {
    if (f.temp) {
      if (now - f.used > staletemp) host::remove(f.name);
      continue;
    }
    total += f.size;
    entries.push_back(std::move(f));
  }
  std::sort(entries.begin(), entries.end(),
            [](const storefile& a, const storefile& b) { return a.used < b.used; });
  for (const storefile& f : entries) {
    if (total <= keep) break;
    if (host::remove(f.name) || !host::exists(f.name)) total -= f.size;
  }
  return total;
}

void dirstore::close() {
  if (added == 0 || !writing) return;
  const std::uint64_t written = added;
  added = 0;
  /// The runs that write add what they wrote to the store's count, one at
  /// a time; the one that finds it past the limit trims the store to nine
  /// tenths of it, so that not every later run has to.
  const int lock = host::lockfile(dir + '/' + lockname);
  if (lock < 0) return;
  const std::string countname = dir + '/' + sizefile;
  std::string text;
  int err = 0;
  std::uint64_t size = 0;
  if (host::readfile(countname, text, err) && !text.empty()) {
    size = std::strtoull(text.c_str(), nullptr, 10) + written;
  } else {
    size = measure();
  }
  if (limit != 0 && size > limit) size = trim(limit / 10 * 9);
  host::writereplace(countname + tempprefix + std::to_string(host::processid()), countname,
                     std::to_string(size) + '\n', err);
  host::unlock(lock);
}

bool parsecachesize(const std::string& text, std::uint64_t& bytes) {
  std::size_t i = 0;
  std::uint64_t n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (n > (~std::uint64_t(0) >> 11)) return false;
    n = n * 10 + static_cast<std::uint64_t>(text[i++] - '0');
  }
  if (i == 0) return false;
  int shift = 0;
  if (i < text.size()) {
    switch (text[i]) {
      case 'k': case 'K': shift = 10; break;
      case 'm': case 'M': shift = 20; break;
      case 'g': case 'G': shift = 30; break;
      case 't': case 'T': shift = 40; break;
      default: return false;
    }
    ++i;
  }
  if (i != text.size()) return false;
  bytes = n << shift;
  return true;
}

std::unique_ptr<cachestore> opencachestore(const cacheconfig& config, cachestatus& status) {
  if (config.where.rfind("http://", 0) == 0 || config.where.rfind("https://", 0) == 0)
    return httpstore::open(config, status);
  if (config.where.find("://") != std::string::npos) {
    status = cachestatus::error("not a directory or an http:// or https:// URL");
    return nullptr;
  }
  return dirstore::open(config.where, config.limit != 0 ? config.limit : defaultcachelimit,
                        config.write != cacheconfig::writing::no, status);
}
