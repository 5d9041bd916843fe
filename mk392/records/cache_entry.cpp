// The wire forms of the result cache's entries.
#include "cache_entry.h"

#include "cache_key.h"

namespace {

// ---- The protocol-buffer wire form, as far as these messages need it -------

enum wiretype { varint = 0, fixed64 = 1, bytes = 2, fixed32 = 5 };

void putvarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void putkey(std::string& out, unsigned field, wiretype t) { putvarint(out, (field << 3) | t); }

void putbytes(std::string& out, unsigned field, std::string_view data) {
  putkey(out, field, bytes);
  putvarint(out, data.size());
  out.append(data.data(), data.size());
}

void putnumber(std::string& out, unsigned field, std::uint64_t v) {
  putkey(out, field, varint);
  putvarint(out, v);
}

/// Reads the fields of a message one by one.
struct reader {
  std::string_view in;
  bool bad = false;

  bool getvarint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (in.empty()) return false;
      const auto b = static_cast<unsigned char>(in.front());
      in.remove_prefix(1);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  /// The next field: its number, its type and its value (a number, or the
  /// bytes of a length-delimited one). False at the end or when damaged.
  bool next(unsigned& field, wiretype& type, std::uint64_t& number, std::string_view& data) {
    if (in.empty()) return false;
    std::uint64_t key = 0;
    if (!getvarint(key)) return fail();
    field = static_cast<unsigned>(key >> 3);
    type = static_cast<wiretype>(key & 7);
    switch (type) {
      case varint:
        return getvarint(number) || fail();
      case fixed64:
      case fixed32: {
        const std::size_t n = type == fixed64 ? 8 : 4;
        if (in.size() < n) return fail();
        in.remove_prefix(n);
        return true;
      }
      case bytes: {
        std::uint64_t n = 0;
        if (!getvarint(n) || n > in.size()) return fail();
        data = in.substr(0, n);
        in.remove_prefix(n);
        return true;
      }
    }
    return fail();
  }
  bool fail() {
    bad = true;
    return false;
  }
};

bool decodedigest(std::string_view bytes, std::string& hash, std::uint64_t& size) {
  reader r{bytes};
  unsigned field;
  wiretype type;
  std::uint64_t number = 0;
  std::string_view data;
  while (r.next(field, type, number, data)) {
    if (field == 1 && type == wiretype::bytes) hash.assign(data);
    if (field == 2 && type == varint) size = number;
  }
  return !r.bad;
}

bool decodefile(std::string_view bytes, cachedfile& f) {
  reader r{bytes};
  unsigned field;
  wiretype type;
  std::uint64_t number = 0;
  std::string_view data;
  while (r.next(field, type, number, data)) {
    if (field == 1 && type == wiretype::bytes) f.path.assign(data);
    if (field == 2 && type == wiretype::bytes && !decodedigest(data, f.hash, f.size)) return false;
    if (field == 4 && type == varint) f.executable = number != 0;
  }
  return !r.bad;
}

}  // namespace

std::string encoderesult(const actionresult& r) {
  std::string out;
  for (const cachedfile& f : r.files) {
    std::string digest;
    putbytes(digest, 1, f.hash);
    putnumber(digest, 2, f.size);
    std::string file;
    putbytes(file, 1, f.path);
    putbytes(file, 2, digest);
    if (f.executable) putnumber(file, 4, 1);
    putbytes(out, 2, file);
  }
  if (r.exitcode != 0) putnumber(out, 4, static_cast<std::uint32_t>(r.exitcode));
  if (!r.stdoutraw.empty()) putbytes(out, 5, r.stdoutraw);
  return out;
}

bool decoderesult(std::string_view bytes, actionresult& r) {
  r = actionresult{};
  reader in{bytes};
  unsigned field;
  wiretype type;
  std::uint64_t number = 0;
  std::string_view data;
  while (in.next(field, type, number, data)) {
    if (field == 2 && type == wiretype::bytes) {
      cachedfile f;
      if (!decodefile(data, f) || !ishash(f.hash) || f.path.empty()) return false;
      r.files.push_back(std::move(f));
    } else if (field == 4 && type == varint) {
      r.exitcode = static_cast<int>(static_cast<std::int32_t>(number));
    } else if (field == 5 && type == wiretype::bytes) {
      r.stdoutraw.assign(data);
    }
  }
  return !in.bad;
}

// ---- Manifests -----------------------------------------------------------------
//
//   mk392 manifest 1
//   variant KEY
//   KIND HASH NAME      one for each input; KIND is r, a, e or p
//
// A name is the rest of its line; one with a line end in it is never kept.

namespace {
constexpr std::string_view manifesthead = "mk392 manifest 1\n";
}

void cachemanifest::add(cachevariant v, std::size_t most) {
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i].key == v.key) {
      variants.erase(variants.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  variants.insert(variants.begin(), std::move(v));
  if (variants.size() > most) variants.resize(most);
}

std::string encodemanifest(const cachemanifest& m) {
  std::string out(manifesthead);
  for (const cachevariant& v : m.variants) {
    out += "variant ";
    out += v.key;
    out += '\n';
    for (const cachevariant::input& i : v.inputs) {
      out += static_cast<char>(i.what);
      out += ' ';
      out += i.hash;
      out += ' ';
      out += i.name;
      out += '\n';
    }
  }
  return out;
}

bool decodemanifest(std::string_view text, cachemanifest& m) {
  m.variants.clear();
  if (text.substr(0, manifesthead.size()) != manifesthead) return false;
  text.remove_prefix(manifesthead.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.substr(0, 8) == "variant ") {
      if (!ishash(line.substr(8))) return false;
      m.variants.push_back({std::string(line.substr(8)), {}});
      continue;
    }
    const std::size_t space = line.find(' ', 2);
    if (m.variants.empty() || line.size() < 4 || line[1] != ' ' || space == std::string_view::npos)
      return false;
    const char k = line[0];
    if (k != 'r' && k != 'a' && k != 'e' && k != 'p') return false;
    const std::string_view hash = line.substr(2, space - 2);
    if (hash != "-" && !ishash(hash)) return false;
    m.variants.back().inputs.push_back({static_cast<cachevariant::kind>(k), std::string(hash),
                                        std::string(line.substr(space + 1))});
  }
  return true;
}
