// The state of a directory's builds and its log file.
#include "keepstate.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "buildstatus.h"
#include "host.h"
#include "messages.h"

namespace {

constexpr char magic[] = "mk392 state\n";
constexpr std::size_t magicsize = sizeof magic - 1;
/// The magic and the version.
constexpr std::size_t headsize = magicsize + 4;
/// A frame's length and check.
constexpr std::size_t framehead = 4 + 8;
/// A version of a file in the file: name, kind, exists, time, size, hash.
constexpr std::size_t versionsize = 4 + 1 + 1 + 8 + 8 + 16;

/// How a version compares with its file now.
enum answer : std::uint8_t { same, timeonly, differs, missing, appears, madefirst };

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

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

/// Starts a frame of `kind` in `out`: its place, for endframe.
std::size_t startframe(std::string& out, char kind, std::uint32_t count) {
  const std::size_t at = out.size();
  out.append(framehead, '\0');
  out.push_back(kind);
  put32(out, count);
  return at;
}

/// Fills in the length and check of the frame started at `at`.
void endframe(std::string& out, std::size_t at) {
  const std::size_t body = at + framehead;
  const std::size_t length = out.size() - body;
  std::string head;
  put32(head, static_cast<std::uint32_t>(length));
  put64(head, keephash(out.data() + body, length));
  out.replace(at, framehead, head);
}

void putversion(std::string& out, const keptfile& f, std::uint32_t name) {
  put32(out, name);
  out.push_back(static_cast<char>(f.kind));
  out.push_back(f.exists ? 1 : 0);
  put64(out, static_cast<std::uint64_t>(f.time));
  put64(out, f.size);
  put64(out, f.hash.low);
  put64(out, f.hash.high);
}

}  // namespace

/// Reads the numbers of a frame in turn; once one would run past the end,
/// every later read fails too.
struct keepstate::reader {
  const char* p;
  const char* end;
  bool ok = true;

  bool has(std::size_t n) {
    ok = ok && static_cast<std::size_t>(end - p) >= n;
    return ok;
  }
  std::uint8_t u8() {
    if (!has(1)) return 0;
    return static_cast<std::uint8_t>(*p++);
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
  std::size_t left() const { return static_cast<std::size_t>(end - p); }
};

struct keepstate::versionkey {
  const keptname* name;
  keptkind kind;
  host::filestatus status;
  contenthash hash;
  bool operator==(const versionkey&) const = default;
};

struct keepstate::versionhash {
  std::size_t operator()(const versionkey& k) const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.name) * 0x9e3779b97f4a7c15ull;
    h ^= static_cast<std::uint64_t>(k.status.time) + k.status.size * 31 + k.hash.low +
         static_cast<std::uint64_t>(k.kind);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

std::uint64_t keephash(const char* data, std::size_t size, std::uint64_t seed) {
  return XXH3_64bits_withSeed(data, size, seed);
}

contenthash hashbytes(const char* data, std::size_t size) {
  const XXH128_hash_t h = XXH3_128bits(data, size);
  return {h.low64, h.high64};
}

bool hashfile(const char* name, host::filestatus& status, contenthash& hash) {
  XXH3_state_t state;
  XXH3_128bits_reset(&state);
  const bool ok = host::readpieces(
      name,
      [](void* ctx, const char* data, std::size_t size) {
        XXH3_128bits_update(static_cast<XXH3_state_t*>(ctx), data, size);
      },
      &state, status);
  if (!ok) return false;
  const XXH128_hash_t h = XXH3_128bits_digest(&state);
  hash = {h.low64, h.high64};
  return true;
}

void linesum::add(std::string_view line) {
  hash = keephash(line.data(), line.size(), hash ^ (line.size() * 0x9e3779b97f4a7c15ull));
  ++count;
}

linesum sumlines(const std::vector<std::string>& lines) {
  linesum sum;
  for (const std::string& line : lines) sum.add(line);
  return sum;
}

keepstate::keepstate() = default;
keepstate::~keepstate() {
  if (loader.joinable()) loader.join();
}

void keepstate::say(const std::string& text) {
  if (deferring) {
    deferred.push_back(text);
  } else {
    warning(status != nullptr ? *status : nostatus(), text);
  }
}

void keepstate::loadlater(const std::string& path, access how, std::size_t places) {
  ready();
  file = path;
  deferring = true;
  loader = std::thread([this, path, how, places] {
    load(path, how);
    if (places != 0) order(places);
  });
}

void keepstate::order(std::size_t places) {
  /// A counting sort by the leading bits of each name's place: what is
  /// left out of order lies within a few lines of the index.
  const std::size_t mask = places - 1;
  const int width = static_cast<int>(std::bit_width(mask));
  const int bits = std::min(width, 16);
  const int shift = width - bits;
  std::vector<std::uint32_t> starts((std::size_t{1} << bits) + 1, 0);
  for (const keptrecord& r : records)
    if (r.live) ++starts[((r.hash & mask) >> shift) + 1];
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  inorder.resize(starts.back());
  for (const keptrecord& r : records)
    if (r.live) inorder[starts[(r.hash & mask) >> shift]++] = {r.hash, &r};
}

void keepstate::ready() {
  if (!loader.joinable()) return;
  loader.join();
  deferring = false;
  for (const std::string& text : deferred) warning(status != nullptr ? *status : nostatus(), text);
  deferred.clear();
}

void keepstate::clear() {
  appended = false;
  mustreplace = false;
  warned = false;
  liverecords = 0;
  names.clear();
  filevs.clear();
  records.clear();
  filelist.clear();
  inorder.clear();
  nametable.clear();
  named = false;
  versionindex.reset();
  filenames.clear();
  fileversions.clear();
  fileend = 0;
  compactsize = 0;
  log.reset();
  seen.clear();
  hashes.clear();
  stamp = 0;
  askedfiles = nullptr;
}

void keepstate::warnonce(const std::string& text) {
  if (!warned) warning(status != nullptr ? *status : nostatus(), text);
  warned = true;
}

void keepstate::load(const std::string& path, access how) {
  clear();
  file = path;
  readonly = how == access::readonly;
  /// The file is mapped, not copied: a large state is read once, by the
  /// parse.
  host::filemap data;
  int err = 0;
  bool read = false;
  if (!readonly) {
    /// What is read and what a later lock finds are one file, unless a
    /// run replaces it meanwhile (which the lock then sees).
    log = std::make_unique<host::lockedfile>();
    err = log->openexisting(path);
    if (err == 0) {
      err = log->map(data);
      read = err == 0;
    } else if (err != ENOENT) {
      log.reset();
    }
  }
  if (!read && err != ENOENT) {
    err = data.open(path);
    read = err == 0;
  }
  if (!read) {
    if (err == ENOENT) return;
    say("cannot read state file " + path + ": " + host::errortext(err));
    clear();
    mustreplace = true;
    return;
  }
  parsed result = parsed::ok;
  std::size_t at = 0;
  const char* bytes = data.data();
  const std::size_t size = data.size();
  if (size >= headsize) {
    if (std::memcmp(bytes, magic, magicsize) != 0) {
      result = parsed::damaged;
    } else if (le32(bytes + magicsize) != keepstateversion) {
      result = parsed::otherversion;
    } else {
      /// Room for as much as the file can hold, so no table is copied
      /// over as it grows: what is never used is never touched.
      filelist.reserve(size / 4);
      at = headsize;
      result = takein(bytes, size, at);
    }
  } else if (size != 0 && std::memcmp(bytes, magic, std::min(size, magicsize)) != 0) {
    result = parsed::damaged;
  }
  if (result == parsed::ok) {
    fileend = at;
    compactsize = at;
    return;
  }
  say(result == parsed::otherversion ? "state file " + path + " of another version ignored"
                                     : "damaged state file " + path + " ignored");
  /// Nothing of it is used, and the next write replaces it.
  std::unique_ptr<host::lockedfile> keep = std::move(log);
  clear();
  log = std::move(keep);
  file = path;
  mustreplace = true;
}

keepstate::parsed keepstate::takein(const char* data, std::size_t size, std::size_t& at) {
  while (size - at >= framehead) {
    const std::uint32_t length = le32(data + at);
    /// A frame cut short: a run was killed while it wrote it.
    if (size - at - framehead < length) break;
    const char* body = data + at + framehead;
    if (keephash(body, length) != le64(data + at + 4)) return parsed::damaged;
    if (takeframe(body, length) != parsed::ok) return parsed::damaged;
    at += framehead + length;
  }
  return parsed::ok;
}

keepstate::parsed keepstate::takeframe(const char* body, std::size_t size) {
  reader in{body, body + size};
  const char kind = static_cast<char>(in.u8());
  const std::uint32_t count = in.u32();
  if (!in.ok) return parsed::damaged;
  /// A fresh state holds nothing the file does not: what it defines is new.
  const bool fresh = fileend == 0 && names.size() == filenames.count();
  switch (kind) {
    case 'N':
      if (count > in.left() / 4) return parsed::damaged;
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view text = in.bytes(in.u32());
        if (!in.ok) return parsed::damaged;
        keptname* n = fresh ? addname(text) : intern(text);
        filenames.add(n->id);
      }
      break;
    case 'V':
      if (count > in.left() / versionsize) return parsed::damaged;
      /// They all fit in the frame: each is read without asking again.
      for (std::uint32_t i = 0; i < count; ++i, in.p += versionsize) {
        const char* p = in.p;
        const std::uint32_t nameid = le32(p);
        const auto k = static_cast<std::uint8_t>(p[4]);
        host::filestatus st;
        st.exists = p[5] != 0;
        st.time = static_cast<std::int64_t>(le64(p + 6));
        st.size = le64(p + 14);
        const contenthash h{le64(p + 22), le64(p + 30)};
        if (nameid >= filenames.count() || k > static_cast<std::uint8_t>(keptkind::output))
          return parsed::damaged;
        const keptname* n = &names[filenames.place(nameid)];
        const std::uint32_t v = fresh ? addfile(n, static_cast<keptkind>(k), st, h)
                                      : internfile(n, static_cast<keptkind>(k), st, h);
        fileversions.add(v);
      }
      break;
    case 'K': {
      if (count > in.left() / 28) return parsed::damaged;
      const std::uint32_t versions = fileversions.count(), same = fileversions.same;
      /// The list is made as long as the frame's files can be at most once,
      /// and cut back to those it held at the end.
      std::size_t end = filelist.size();
      if (const std::size_t need = end + (in.left() - 28 * std::size_t{count}) / 4;
          filelist.capacity() < need)
        filelist.reserve(std::max(need, filelist.capacity() * 3 / 2));
      filelist.resize(end + (in.left() - 28 * std::size_t{count}) / 4);
      const auto cut = [this, &end]() { filelist.resize(end); };
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t target = in.u32();
        linesum lines;
        lines.count = in.u32();
        lines.hash = in.u64();
        const auto duration = static_cast<std::int64_t>(in.u64());
        const std::uint32_t files = in.u32();
        if (!in.ok || target >= filenames.count() || files > filelist.size() - end) {
          cut();
          return parsed::damaged;
        }
        /// The record's files go straight to the end of the file list.
        const std::size_t at = end;
        std::uint32_t* list = filelist.data() + at;
        for (std::uint32_t k = 0; k < files; ++k) {
          const std::uint32_t v = le32(in.p + 4 * k);
          if (v >= versions) {
            cut();
            return parsed::damaged;
          }
          list[k] = v < same ? v : fileversions.byfile[v - same];
        }
        end += files;
        in.p += 4 * std::size_t{files};
        keptrecord* r = recordof(&names[filenames.place(target)]);
        if (!r->live) ++liverecords;
        r->live = true;
        r->lines = lines;
        r->duration = duration;
        r->filesat = static_cast<std::uint32_t>(at);
        r->filecount = files;
      }
      cut();
      break;
    }
    case 'B':
      if (count > in.left() / 4) return parsed::damaged;
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t target = in.u32();
        if (target >= filenames.count()) return parsed::damaged;
        droprecord(&names[filenames.place(target)]);
      }
      break;
    default:
      return parsed::damaged;
  }
  return in.ok && in.p == in.end ? parsed::ok : parsed::damaged;
}

void keepstate::numbering::addlisted(std::uint32_t place) {
  if (!has(place)) {
    if (ofstate.size() <= place - same) ofstate.resize(place - same + 1, 0);
    ofstate[place - same] = count() + 1;
  }
  byfile.push_back(place);
}

void keepstate::newasking() const {
  if (++asking != 0) return;
  for (const keptname& n : names) n.askedin = 0;
  for (const keptfile& f : filevs) f.askedin = 0;
  asking = 1;
}

namespace {
/// A name's text, made into the name's string where the name is made
/// rather than made first and moved there.
struct textof {
  std::string_view text;
  operator std::string() const { return std::string(text); }
};
}  // namespace

keptname* keepstate::addname(std::string_view text) {
  keptname& n = names.emplace_back(textof{text});
  n.id = static_cast<std::uint32_t>(names.size() - 1);
  if (named) nametable.insert(&n);
  return &n;
}

void keepstate::indexnames() const {
  if (named) return;
  named = true;
  for (const keptname& n : names) nametable.insert(const_cast<keptname*>(&n));
}

keptname* keepstate::intern(std::string_view text) {
  indexnames();
  keptname* n = nametable.find(text);
  return n != nullptr ? n : addname(text);
}

void keepstate::indexversions() {
  if (versionindex != nullptr) return;
  versionindex = std::make_unique<std::unordered_map<versionkey, std::uint32_t, versionhash>>();
  for (std::size_t i = 0; i < filevs.size(); ++i) {
    const keptfile& f = filevs[i];
    versionindex->emplace(versionkey{f.name, f.kind, f.status(), f.hash}, static_cast<std::uint32_t>(i));
  }
}

std::uint32_t keepstate::internfile(const keptname* n, keptkind kind, const host::filestatus& st,
                                    const contenthash& h) {
  /// A fresh load defines each version once: no index is needed.
  if (versionindex == nullptr && (fileend != 0 || names.size() != filenames.count() ||
                                  filevs.size() != fileversions.count()))
    indexversions();
  const versionkey key{n, kind, st, h};
  if (versionindex != nullptr) {
    auto it = versionindex->find(key);
    if (it != versionindex->end()) return it->second;
  }
  const std::uint32_t v = addfile(n, kind, st, h);
  if (versionindex != nullptr) versionindex->emplace(key, v);
  return v;
}

std::uint32_t keepstate::addfile(const keptname* n, keptkind kind, const host::filestatus& st,
                                 const contenthash& h) {
  keptfile& f = filevs.emplace_back(n, st.time, st.size, h, std::uint32_t{0}, st.exists, kind);
  if (st.exists && kind != keptkind::output) const_cast<keptname*>(n)->latest = &f;
  return static_cast<std::uint32_t>(filevs.size() - 1);
}

keptrecord* keepstate::recordof(keptname* n) {
  if (n->record == nullptr) {
    keptrecord& r = records.emplace_back(n);
    r.live = false;
    r.hash = namehash(n->text);
    n->record = &r;
  }
  return n->record;
}

void keepstate::setrecord(keptname* n, const linesum& lines, std::int64_t duration,
                          const std::vector<std::uint32_t>& list) {
  keptrecord* r = recordof(n);
  if (!r->live) ++liverecords;
  r->live = true;
  r->lines = lines;
  r->duration = duration;
  r->filesat = static_cast<std::uint32_t>(filelist.size());
  r->filecount = static_cast<std::uint32_t>(list.size());
  filelist.insert(filelist.end(), list.begin(), list.end());
}

void keepstate::droprecord(keptname* n) {
  if (n->record == nullptr || !n->record->live) return;
  n->record->live = false;
  --liverecords;
}

const keptrecord* keepstate::find(std::string_view target) const {
  indexnames();
  const keptname* n = nametable.find(target);
  if (n == nullptr || n->record == nullptr || !n->record->live) return nullptr;
  return n->record;
}

std::vector<std::string_view> keepstate::files(const keptrecord& r) const {
  std::vector<std::string_view> out;
  out.reserve(r.filecount);
  for (std::uint32_t k = 0; k < r.filecount; ++k) out.push_back(fileat(r.filesat + k)->name->text);
  return out;
}

std::vector<const keptfile*> keepstate::versions(const keptrecord& r) const {
  std::vector<const keptfile*> out;
  out.reserve(r.filecount);
  for (std::uint32_t k = 0; k < r.filecount; ++k) out.push_back(fileat(r.filesat + k));
  return out;
}

bool keepstate::hashof(const keptrecord& r, std::string_view name, contenthash& hash) const {
  for (std::uint32_t k = 0; k < r.filecount; ++k) {
    const keptfile* f = fileat(r.filesat + k);
    if (f->name->text != name) continue;
    if (!f->exists) return false;
    hash = f->hash;
    return true;
  }
  return false;
}

std::int64_t keepstate::duration(std::string_view target) const {
  const keptrecord* r = find(target);
  return r != nullptr ? r->duration : -1;
}

host::filestatus keepstate::statusnow(const keptname& n, keepfiles& files, bool reported) const {
  if (n.askedin != asking) {
    const host::filestatus st = reported ? files.reportedstatus(n.text) : files.status(n.text);
    n.askedtime = st.exists ? st.time : host::NOTIME;
    n.askedin = asking;
    return st;
  }
  host::filestatus st;
  st.exists = n.askedtime != host::NOTIME;
  st.time = st.exists ? n.askedtime : 0;
  return st;
}

bool keepstate::hashnow(const keptname& n, const host::filestatus& st, keepfiles& files,
                        bool reported, contenthash& h, host::filestatus* read) const {
  if (n.latest != nullptr && n.latest->time == st.time) {
    h = n.latest->hash;
    if (read != nullptr) *read = n.latest->status();
    return true;
  }
  if (auto it = hashes.find(&n); it != hashes.end() && it->second.status.time == st.time) {
    h = it->second.hash;
    if (read != nullptr) *read = it->second.status;
    return true;
  }
  host::filestatus got;
  if (!(reported ? files.reportedhash(n.text, got, h) : files.hash(n.text, got, h))) return false;
  hashes[&n] = {got, h};
  if (read != nullptr) *read = got;
  return true;
}

std::uint8_t keepstate::compare(const keptfile& f, keepfiles& files, const std::int64_t* time) const {
  if (f.askedin == asking) return f.answer;
  std::uint8_t a = same;
  const bool reported = f.kind != keptkind::dependency;
  host::filestatus st;
  if (f.kind == keptkind::output) {
    a = same;
  } else if (time == nullptr && !reported) {
    /// A dependency's status as the run sees it is asked once, for both.
    st = statusnow(*f.name, files, reported);
    if (files.remadeseen(f.name->text, st)) a = madefirst;
  } else if (files.remade(f.name->text)) {
    a = madefirst;
  } else if (time != nullptr) {
    st.exists = *time != host::NOTIME;
    st.time = st.exists ? *time : 0;
  } else {
    st = statusnow(*f.name, files, reported);
  }
  if (a == same && f.kind != keptkind::output) {
    contenthash h;
    if (!f.exists) {
      a = st.exists ? appears : same;
    } else if (!st.exists) {
      a = missing;
    } else if (st.time == f.time) {
      a = same;
    } else {
      host::filestatus read;
      a = hashnow(*f.name, st, files, reported, h, &read) && read.size == f.size && h == f.hash
              ? timeonly
                                                                                            : differs;
    }
  }
  f.askedin = asking;
  f.answer = a;
  return a;
}

keepverdict keepstate::decide(const keptrecord* r, const linesum& now,
                              const std::vector<std::string_view>& deps, keepfiles& files,
                              const std::int64_t* deptimes) const {
  keepverdict v;
  if (r == nullptr || !r->live) {
    v.reason = keepverdict::unknown;
    return v;
  }
  if (r->lines != now) {
    v.reason = keepverdict::lines;
    v.then = r->lines.count;
    v.now = now.count;
    return v;
  }
  /// The dependencies in order, each once, against those it was made from.
  std::uint32_t k = 0;
  bool samedeps = true;
  if (deptimes != nullptr && depat.size() < deps.size()) depat.resize(deps.size());
  for (std::size_t i = 0; i < deps.size() && samedeps; ++i) {
    if (k < r->filecount) {
      const keptfile* f = fileat(r->filesat + k);
      if (f->kind == keptkind::dependency && f->name->text == deps[i]) {
        if (deptimes != nullptr) depat[k] = static_cast<std::uint32_t>(i);
        ++k;
        continue;
      }
    }
    samedeps = std::find(deps.begin(), deps.begin() + static_cast<std::ptrdiff_t>(i), deps[i]) !=
               deps.begin() + static_cast<std::ptrdiff_t>(i);
  }
  if (samedeps && k < r->filecount && fileat(r->filesat + k)->kind == keptkind::dependency)
    samedeps = false;
  if (!samedeps) {
    v.reason = keepverdict::dependencies;
    return v;
  }
  /// The answers stay as they were while the generation does, and most
  /// files are remembered by many targets (a header by every object that
  /// includes it), so each is asked once in that time.
  const std::uint64_t generation = files.generation();
  if (&files != askedfiles || generation != askedgeneration) {
    askedfiles = &files;
    askedgeneration = generation;
    newasking();
  }
  const std::uint32_t given = deptimes != nullptr ? k : 0;
  /// Held here, not read again after each file compared: nothing that
  /// compares a file changes them.
  const std::uint32_t* const list = filelist.data() + r->filesat;
  const std::uint32_t count = r->filecount, current = asking;
  for (std::uint32_t i = 0; i < count; ++i) {
    const keptfile* f = &filevs[list[i]];
    /// Most were answered already (a header that every object includes).
    if (f->askedin == current && f->answer == same) continue;
    const std::uint8_t a = compare(*f, files, i < given ? &deptimes[depat[i]] : nullptr);
    if (a == same) continue;
    if (a == timeonly) {
      v.refresh = true;
      continue;
    }
    v.reason = a == differs   ? keepverdict::changed
               : a == missing ? keepverdict::gone
               : a == appears ? keepverdict::appeared
                              : keepverdict::remade;
    v.file = f->name->text;
    v.kind = f->kind;
    v.refresh = false;
    return v;
  }
  return v;
}

void keepstate::begin(std::string_view target) {
  keptname* n = intern(target);
  const bool was = n->record != nullptr && n->record->live;
  droprecord(n);
  /// A target the state does not know needs no mark: nothing of it can
  /// pass for up to date.
  if (was) write('B', {}, {n});
}

void keepstate::drop(std::string_view target) {
  indexnames();
  keptname* n = nametable.find(target);
  if (n == nullptr || n->record == nullptr || !n->record->live) return;
  droprecord(n);
  write('B', {}, {n});
}

void keepstate::record(std::string_view target, const linesum& lines,
                       const std::vector<std::string>& deps, const std::vector<keptreport>& reported,
                       std::int64_t duration, keepfiles& files) {
  keptname* t = intern(target);
  /// The statuses are those after the commands: asked anew.
  askedfiles = nullptr;
  const std::uint64_t generation = files.generation();
  askedfiles = &files;
  askedgeneration = generation;
  newasking();
  if (++stamp == 0) {
    seen.assign(seen.size(), 0);
    stamp = 1;
  }
  std::vector<std::uint32_t> list;
  list.reserve(deps.size() + reported.size());
  auto add = [&](const std::string& name, keptkind kind) {
    keptname* n = intern(name);
    if (seen.size() <= n->id) seen.resize(names.size(), 0);
    if (seen[n->id] == stamp) return;
    seen[n->id] = stamp;
    host::filestatus st;
    contenthash h;
    if (kind != keptkind::absent) {
      const bool reported = kind != keptkind::dependency;
      st = statusnow(*n, files, reported);
      /// The status kept is the one read with the bytes, size and all.
      if (st.exists && !hashnow(*n, st, files, reported, h, &st)) st = host::filestatus{};
    }
    list.push_back(internfile(n, kind, st, h));
  };
  for (const std::string& d : deps) add(d, keptkind::dependency);
  for (const keptreport& r : reported) add(r.name, r.kind);
  keptrecord* r = t->record;
  if (r != nullptr && r->live && r->lines == lines && r->filecount == list.size() &&
      std::equal(list.begin(), list.end(), filelist.begin() + r->filesat)) {
    /// What it holds already: only how long it took is new.
    if (r->duration == duration) return;
  }
  setrecord(t, lines, duration, list);
  write('K', {t->record}, {});
}

void keepstate::refresh(const keptrecord& r, keepfiles& files) {
  std::vector<std::string> deps;
  std::vector<keptreport> reported;
  for (std::uint32_t k = 0; k < r.filecount; ++k) {
    const keptfile* f = fileat(r.filesat + k);
    if (f->kind == keptkind::dependency) {
      deps.push_back(f->name->text);
    } else {
      /// A file that was gone stays absent until it comes back.
      reported.push_back({f->name->text, f->exists ? f->kind : keptkind::absent});
    }
  }
  record(r.target->text, r.lines, deps, reported, r.duration, files);
}

std::vector<const char*> keepstate::allfiles() const {
  std::vector<const char*> out;
  std::vector<bool> taken(names.size());
  for (const keptrecord& r : records) {
    if (!r.live) continue;
    for (std::uint32_t k = 0; k < r.filecount; ++k) {
      const keptname* n = fileat(r.filesat + k)->name;
      if (taken[n->id]) continue;
      taken[n->id] = true;
      out.push_back(n->text.c_str());
    }
  }
  return out;
}

bool keepstate::catchup(bool replaced) {
  if (replaced) {
    /// Another file: its numbering starts afresh.
    filenames.clear();
    fileversions.clear();
    fileend = 0;
    compactsize = 0;
    indexversions();
  }
  const std::uint64_t size = log->size();
  if (size < fileend) {
    /// Cut by a run that found a torn end this one had read past: read again.
    return catchup(true);
  }
  if (size == fileend) return true;
  std::string data;
  if (log->read(fileend, static_cast<std::size_t>(size - fileend), data) != 0) return false;
  std::size_t at = 0;
  if (fileend == 0) {
    if (data.size() < headsize) {
      log->truncate(0);
      return true;
    }
    if (std::memcmp(data.data(), magic, magicsize) != 0 ||
        le32(data.data() + magicsize) != keepstateversion)
      return false;
    at = headsize;
  }
  indexversions();
  const std::size_t start = at;
  const parsed result = takein(data.data(), data.size(), at);
  if (result != parsed::ok) return false;
  if (fileend == 0) compactsize = at;
  (void)start;
  fileend += at;
  if (fileend < size) log->truncate(fileend);
  return true;
}

void keepstate::write(char kind, const std::vector<const keptrecord*>& list,
                      const std::vector<const keptname*>& marks) {
  if (readonly) return;
  if (log == nullptr) log = std::make_unique<host::lockedfile>();
  if (hooks.beforeappend != nullptr) hooks.beforeappend(file);
  bool replaced = false;
  if (const int err = log->lock(file, replaced); err != 0) {
    warnonce("cannot save state file " + file + ": " + host::errortext(err));
    return;
  }
  appended = true;
  if (!mustreplace && !catchup(replaced)) {
    warning(status != nullptr ? *status : nostatus(), "damaged state file " + file + " ignored");
    mustreplace = true;
  }
  if (mustreplace) {
    /// The file holds nothing of use: this run's state replaces it.
    log->unlock();
    compact();
    return;
  }
  /// The names and versions the frame refers to that the file does not
  /// define yet come first, numbered on from those it does.
  std::vector<const keptname*> newnames;
  std::vector<std::uint32_t> newversions;
  number(list, marks, newnames, newversions);
  std::string out;
  if (fileend == 0) {
    out.append(magic, magicsize);
    put32(out, keepstateversion);
  }
  if (!newnames.empty()) {
    const std::size_t at = startframe(out, 'N', static_cast<std::uint32_t>(newnames.size()));
    for (const keptname* n : newnames) {
      put32(out, static_cast<std::uint32_t>(n->text.size()));
      out += n->text;
    }
    endframe(out, at);
  }
  if (!newversions.empty()) {
    const std::size_t at = startframe(out, 'V', static_cast<std::uint32_t>(newversions.size()));
    for (const std::uint32_t v : newversions) putversion(out, filevs[v], filenames.number(filevs[v].name->id));
    endframe(out, at);
  }
  const std::size_t at =
      startframe(out, kind, static_cast<std::uint32_t>(kind == 'K' ? list.size() : marks.size()));
  for (const keptname* n : marks) put32(out, filenames.number(n->id));
  putrecords(out, list);
  endframe(out, at);
  if (const int err = log->append(out); err != 0) {
    /// Whatever part of it reached the file is a torn end, cut off by the
    /// next writer; the numbering stays as the file has it.
    warnonce("cannot save state file " + file + ": " + host::errortext(err));
    log->unlock();
    log->close();
    filenames.clear();
    fileversions.clear();
    fileend = 0;
    return;
  }
  if (compactsize == 0 && fileend == 0) compactsize = headsize;
  fileend += out.size();
  log->unlock();
}

void keepstate::number(const std::vector<const keptrecord*>& list,
                       const std::vector<const keptname*>& marks,
                       std::vector<const keptname*>& newnames, std::vector<std::uint32_t>& newversions) {
  auto needname = [&](const keptname* n) {
    if (filenames.has(n->id)) return;
    filenames.add(n->id);
    newnames.push_back(n);
  };
  for (const keptname* n : marks) needname(n);
  for (const keptrecord* r : list) {
    needname(r->target);
    for (std::uint32_t k = 0; k < r->filecount; ++k) {
      const std::uint32_t v = filelist[r->filesat + k];
      if (fileversions.has(v)) continue;
      needname(filevs[v].name);
      fileversions.add(v);
      newversions.push_back(v);
    }
  }
}

void keepstate::putrecords(std::string& out, const std::vector<const keptrecord*>& list) const {
  for (const keptrecord* r : list) {
    put32(out, filenames.number(r->target->id));
    put32(out, r->lines.count);
    put64(out, r->lines.hash);
    put64(out, static_cast<std::uint64_t>(r->duration));
    put32(out, r->filecount);
    for (std::uint32_t k = 0; k < r->filecount; ++k)
      put32(out, fileversions.number(filelist[r->filesat + k]));
  }
}

std::string keepstate::serialize() {
  /// The names and versions the live records use, numbered afresh in order
  /// of first use.
  filenames.clear();
  fileversions.clear();
  std::vector<const keptrecord*> live;
  for (const keptrecord& r : records)
    if (r.live) live.push_back(&r);
  std::vector<const keptname*> used;
  std::vector<std::uint32_t> usedversions;
  number(live, {}, used, usedversions);
  std::string out;
  out.append(magic, magicsize);
  put32(out, keepstateversion);
  std::size_t at = startframe(out, 'N', static_cast<std::uint32_t>(used.size()));
  for (const keptname* n : used) {
    put32(out, static_cast<std::uint32_t>(n->text.size()));
    out += n->text;
  }
  endframe(out, at);
  at = startframe(out, 'V', static_cast<std::uint32_t>(usedversions.size()));
  for (const std::uint32_t v : usedversions) putversion(out, filevs[v], filenames.number(filevs[v].name->id));
  endframe(out, at);
  at = startframe(out, 'K', static_cast<std::uint32_t>(live.size()));
  putrecords(out, live);
  endframe(out, at);
  return out;
}

bool keepstate::save() {
  if (readonly || (!appended && !mustreplace)) return true;
  /// The log is rewritten once it holds an eighth more than its compact
  /// block did: a run that made a few targets appends a few frames, and
  /// every null build after one that made or refreshed many reads no more
  /// than that much of records they replaced.
  if (!mustreplace && fileend - std::min(fileend, compactsize) <= compactsize / 8 + 65536) return true;
  return compact();
}

bool keepstate::compact() {
  if (log == nullptr) log = std::make_unique<host::lockedfile>();
  bool replaced = false;
  int err = log->lock(file, replaced);
  if (err == 0 && !mustreplace && !catchup(replaced)) mustreplace = true;
  if (err == 0) {
    const std::string data = serialize();
    /// A new name beside the file (so that the rename stays within one
    /// directory), never one that exists: a name left by a run that
    /// crashed, or in use by another run, is passed over.
    std::string temp;
    std::FILE* f = nullptr;
    err = EEXIST;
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
          /// The lock of the old file ends; the next lock opens the new
          /// one, numbered as written.
          log->close();
          if (log->openexisting(file) != 0) log->close();
          fileend = data.size();
          compactsize = data.size();
          mustreplace = false;
          appended = false;
          return true;
        }
        err = errno;
      }
      host::remove(temp);
    }
    log->unlock();
  }
  warnonce("cannot save state file " + file + ": " + host::errortext(err));
  return false;
}
