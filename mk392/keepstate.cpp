// The state of a directory's builds and its file.
#include "keepstate.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "token.h"

namespace {

constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t k2 = 0xd6e8feb86659fd93ull;

constexpr char magic[] = "mk392 state\n";
constexpr std::size_t magicsize = sizeof magic - 1;
/// The magic, the version and three counts.
constexpr std::size_t headsize = magicsize + 4 * 4;
constexpr std::size_t checksize = 8;

keepstatehooks hooks;

/// Eight or four bytes as a little-endian number, whatever the host's
/// order: one load on a little-endian host.
std::uint64_t le64(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

std::uint32_t le32(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}

/// One step of the hash: a one-to-one map of the state for a given word
/// and of the word for a given state.
std::uint64_t step(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * k1;
  return h ^ (h >> 29);
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

/// Reads the file's numbers in turn; once one would run past the end,
/// every later read fails too.
struct reader {
  const char* p;
  const char* end;
  bool ok = true;

  bool has(std::size_t n) {
    ok = ok && static_cast<std::size_t>(end - p) >= n;
    return ok;
  }
  std::uint32_t u32() {
    if (!has(4)) return 0;
    p += 4;
    return le32(p - 4);
  }
  std::uint64_t u64() {
    if (!has(8)) return 0;
    p += 8;
    return le64(p - 8);
  }
  std::string_view bytes(std::size_t n) {
    if (!has(n)) return {};
    p += n;
    return {p - n, n};
  }
};

}  // namespace

std::uint64_t keephash(const char* data, std::size_t size, std::uint64_t seed) {
  /// Four lanes take the words of a long text in turn, so that the
  /// multiplications of neighbouring words overlap; then they and the rest
  /// go through one lane. Every step is one-to-one in its word and in its
  /// lane, so one changed word changes the result.
  std::uint64_t h = seed ^ (size * k1) ^ k2;
  if (size >= 32) {
    std::uint64_t lane[4] = {h, h ^ k1, h ^ k2, h + k1};
    for (; size >= 32; data += 32, size -= 32)
      for (int i = 0; i < 4; ++i) lane[i] = step(lane[i], le64(data + 8 * i));
    h = step(step(step(step(h, lane[0]), lane[1]), lane[2]), lane[3]);
  }
  for (; size >= 8; data += 8, size -= 8) h = step(h, le64(data));
  if (size != 0) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < size; ++i)
      w |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    h = step(h, w);
  }
  h ^= h >> 32;
  h *= k2;
  h ^= h >> 29;
  h *= k1;
  h ^= h >> 32;
  return h;
}

void linesum::add(std::string_view line) {
  hash = keephash(line.data(), line.size(), hash);
  ++count;
}

linesum sumlines(const std::vector<std::string>& lines) {
  linesum sum;
  for (const std::string& line : lines) sum.add(line);
  return sum;
}

void setkeepstatehooks(const keepstatehooks& h) { hooks = h; }

void keepstate::clear() {
  dirty = false;
  warned = false;
  dropped = 0;
  names.clear();
  nametable.clear();
  named = false;
  records.clear();
  recordindex.clear();
  indexed = false;
  filelist.clear();
  seen.clear();
  stamp = 0;
  askeddisk = nullptr;
}

void keepstate::load(const std::string& path, access how) {
  clear();
  file = path;
  readonly = how == access::readonly;
  std::string data;
  int err = 0;
  if (!host::readfile(path, data, err)) {
    if (err == ENOENT) return;
    warning("cannot read state file " + path + ": " + host::errortext(err));
  } else {
    const parsed result = parse(data);
    if (result == parsed::ok) return;
    warning(result == parsed::otherversion ? "state file " + path + " of another version ignored"
                                           : "damaged state file " + path + " ignored");
  }
  /// Nothing of it is used, and the next save replaces it.
  clear();
  dirty = true;
}

keepstate::parsed keepstate::parse(const std::string& data) {
  if (data.size() < magicsize || std::memcmp(data.data(), magic, magicsize) != 0) return parsed::damaged;
  if (data.size() < magicsize + 4) return parsed::damaged;
  if (le32(data.data() + magicsize) != keepstateversion) return parsed::otherversion;
  if (data.size() < headsize + checksize) return parsed::damaged;
  const std::size_t body = data.size() - checksize;
  if (keephash(data.data(), body) != le64(data.data() + body)) return parsed::damaged;

  /// The check holds, so this is a file some run wrote; the counts are
  /// still checked against what follows, so that no file can make the
  /// parse go astray.
  reader in{data.data() + magicsize + 4, data.data() + body};
  const std::uint32_t namecount = in.u32();
  const std::uint32_t recordcount = in.u32();
  const std::uint32_t refcount = in.u32();
  /// Each name takes at least 4 bytes, each record 20, each file 4.
  const std::size_t left = static_cast<std::size_t>(in.end - in.p);
  if (namecount > left / 4 || recordcount > left / 20 || refcount > left / 4) return parsed::damaged;

  /// The names by number, without the steps of the deque's arithmetic.
  std::vector<const keptname*> byid;
  byid.reserve(namecount);
  /// The names that are a record's target: a second record of one is damage.
  std::vector<bool> recorded(namecount);
  for (std::uint32_t i = 0; i < namecount && in.ok; ++i) byid.push_back(addname(in.bytes(in.u32())));
  filelist.reserve(refcount);
  for (std::uint32_t i = 0; i < recordcount && in.ok; ++i) {
    const std::uint32_t target = in.u32();
    keptrecord r;
    r.lines.count = in.u32();
    r.lines.hash = in.u64();
    r.filecount = in.u32();
    r.filesat = static_cast<std::uint32_t>(filelist.size());
    if (!in.ok || target >= namecount || r.filecount > refcount - filelist.size()) return parsed::damaged;
    if (recorded[target]) return parsed::damaged;
    recorded[target] = true;
    r.target = byid[target];
    for (std::uint32_t k = 0; k < r.filecount; ++k) {
      const std::uint32_t id = in.u32();
      if (id >= namecount) return parsed::damaged;
      filelist.push_back(byid[id]);
    }
    records.push_back(r);
  }
  if (!in.ok || in.p != in.end || filelist.size() != refcount) return parsed::damaged;
  return parsed::ok;
}

const keptname* keepstate::addname(std::string_view text) {
  keptname& n = names.emplace_back();
  n.text = text;
  n.id = static_cast<std::uint32_t>(names.size() - 1);
  if (named) nametable.insert(&n);
  return &n;
}

const keptname* keepstate::intern(std::string_view text) {
  if (!named) {
    named = true;
    for (keptname& n : names) nametable.insert(&n);
  }
  const keptname* n = nametable.find(text);
  return n != nullptr ? n : addname(text);
}

void keepstate::index() const {
  if (indexed) return;
  indexed = true;
  for (const keptrecord& r : records) recordindex.insert(const_cast<keptrecord*>(&r));
}

const keptrecord* keepstate::find(std::string_view target) const {
  index();
  const keptrecord* r = recordindex.find(target);
  return r != nullptr && r->live ? r : nullptr;
}

std::vector<std::string_view> keepstate::files(const keptrecord& r) const {
  std::vector<std::string_view> out;
  out.reserve(r.filecount);
  for (std::uint32_t k = 0; k < r.filecount; ++k) out.push_back(filelist[r.filesat + k]->text);
  return out;
}

keepverdict keepstate::decide(const keptrecord* r, host::filetime_t ttime, const linesum& now,
                              diskinterface& disk) const {
  keepverdict v;
  if (r == nullptr) {
    v.reason = keepverdict::unknown;
    return v;
  }
  if (r->lines != now) {
    v.reason = keepverdict::lines;
    v.then = r->lines.count;
    v.now = now.count;
    return v;
  }
  /// The disk's answers stay as they were while its generation does, and
  /// most files are remembered by many targets (a header by every object
  /// that includes it), so each is asked once in that time.
  const std::uint64_t generation = disk.generation();
  if (&disk != askeddisk || generation != askedgeneration) {
    askeddisk = &disk;
    askedgeneration = generation;
    ++asking;
  }
  for (std::uint32_t k = 0; k < r->filecount; ++k) {
    const keptname* f = filelist[r->filesat + k];
    if (f->askedin != asking) {
      f->time = disk.stat(f->text);
      f->askedin = asking;
    }
    const host::filetime_t t = f->time;
    if (t != host::NOTIME && t <= ttime) continue;
    v.reason = t == host::NOTIME ? keepverdict::gone : keepverdict::newer;
    v.file = f->text;
    v.time = t;
    return v;
  }
  return v;
}

void keepstate::record(std::string_view target, const linesum& lines,
                       const std::vector<std::string>& reported) {
  /// The new list goes to the end of the file list; what the target's old
  /// record used there stays unused until the next save leaves it out.
  const std::size_t at = filelist.size();
  if (++stamp == 0) {
    seen.assign(seen.size(), 0);
    stamp = 1;
  }
  for (const std::string& name : reported) {
    const keptname* n = intern(name);
    if (seen.size() <= n->id) seen.resize(names.size(), 0);
    if (seen[n->id] == stamp) continue;
    seen[n->id] = stamp;
    filelist.push_back(n);
  }
  const auto count = static_cast<std::uint32_t>(filelist.size() - at);

  index();
  const std::size_t hash = namehash(target);
  keptrecord* r = recordindex.find(target, hash);
  if (r == nullptr) {
    keptrecord fresh;
    fresh.target = intern(target);
    r = &records.push_back(fresh);
    recordindex.insert(r, hash);
  } else if (r->live && r->lines == lines && r->filecount == count &&
             std::equal(filelist.begin() + at, filelist.end(), filelist.begin() + r->filesat)) {
    filelist.resize(at);
    return;
  } else if (!r->live) {
    --dropped;
  }
  r->live = true;
  r->lines = lines;
  r->filesat = static_cast<std::uint32_t>(at);
  r->filecount = count;
  dirty = true;
}

void keepstate::drop(std::string_view target) {
  index();
  keptrecord* r = recordindex.find(target);
  if (r == nullptr || !r->live) return;
  r->live = false;
  ++dropped;
  dirty = true;
}

std::vector<const char*> keepstate::allfiles() const {
  std::vector<const char*> out;
  std::vector<bool> taken(names.size());
  for (const keptrecord& r : records) {
    if (!r.live) continue;
    for (std::uint32_t k = 0; k < r.filecount; ++k) {
      const keptname* f = filelist[r.filesat + k];
      if (taken[f->id]) continue;
      taken[f->id] = true;
      out.push_back(f->text.c_str());
    }
  }
  return out;
}

std::string keepstate::serialize() const {
  /// The names the live records use, numbered afresh in order of first
  /// use: names of dropped or replaced records are left out.
  constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> newid(names.size(), none);
  std::vector<const keptname*> used;
  std::size_t refs = 0, live = 0, bytes = headsize + checksize;
  auto use = [&](const keptname* n) {
    if (newid[n->id] != none) return newid[n->id];
    newid[n->id] = static_cast<std::uint32_t>(used.size());
    used.push_back(n);
    bytes += 4 + n->text.size();
    return newid[n->id];
  };
  for (const keptrecord& r : records) {
    if (!r.live) continue;
    ++live;
    refs += r.filecount;
    bytes += 20 + 4 * static_cast<std::size_t>(r.filecount);
    use(r.target);
    for (std::uint32_t k = 0; k < r.filecount; ++k) use(filelist[r.filesat + k]);
  }

  std::string out;
  out.reserve(bytes);
  out.append(magic, magicsize);
  put32(out, keepstateversion);
  put32(out, static_cast<std::uint32_t>(used.size()));
  put32(out, static_cast<std::uint32_t>(live));
  put32(out, static_cast<std::uint32_t>(refs));
  for (const keptname* n : used) {
    put32(out, static_cast<std::uint32_t>(n->text.size()));
    out += n->text;
  }
  for (const keptrecord& r : records) {
    if (!r.live) continue;
    put32(out, newid[r.target->id]);
    put32(out, r.lines.count);
    put64(out, r.lines.hash);
    put32(out, r.filecount);
    for (std::uint32_t k = 0; k < r.filecount; ++k) put32(out, newid[filelist[r.filesat + k]->id]);
  }
  put64(out, keephash(out.data(), out.size()));
  return out;
}

bool keepstate::save() {
  if (readonly || !dirty) return true;
  const std::string data = serialize();
  /// A new name beside the file (so that the rename stays within one
  /// directory), never one that exists: a name left by a run that
  /// crashed, or in use by another run, is passed over.
  std::string temp;
  std::FILE* f = nullptr;
  int err = EEXIST;
  for (int n = 0; f == nullptr && err == EEXIST && n < 1000; ++n) {
    temp = file + ".new" + std::to_string(n);
    f = host::createexclusive(temp, err);
  }
  if (f != nullptr) {
    errno = 0;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size() && host::syncfile(f);
    err = errno != 0 ? errno : EIO;
    const bool closed = std::fclose(f) == 0;
    if (written && !closed) err = errno != 0 ? errno : EIO;
    if (written && closed) {
      if (hooks.beforereplace != nullptr) hooks.beforereplace(temp);
      if (host::replacefile(temp, file)) {
        dirty = false;
        return true;
      }
      err = errno;
    }
    host::remove(temp);
  }
  if (!warned) warning("cannot save state file " + file + ": " + host::errortext(err));
  warned = true;
  return false;
}
