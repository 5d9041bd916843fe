// The name indexes of the record lists and the file time cache: a flat
// open-addressing table, so a lookup costs one probe of a compact array
// instead of a walk through scattered nodes.
#ifndef MK392_NAMEINDEX_H
#define MK392_NAMEINDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A hash of a name. Names are short and hashed often, so it takes eight
/// bytes a step and mixes once at the end.
inline std::size_t namehash(std::string_view s) {
  constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
  std::uint64_t h = s.size() * k;
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * k;
    h ^= h >> 29;
  }
  if (n != 0) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
      w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ w) * k;
  }
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ull;
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

/// A number no other call gives: the stamp of a set that changed. One
/// counter for the process, so that no two sets of any run share a stamp.
inline std::uint64_t newstamp() {
  static std::uint64_t last = 0;
  return ++last;
}

/// The records of one kind by name. Each place holds a record and, apart,
/// a byte of its name's hash, which a lookup reads, and the hash's low 32
/// bits, which only growing reads (so that it hashes no name again); the
/// name compared is the record's own (`nameof(record)`), so the index
/// keeps no copy of it. Records are only added, never removed one by one.
///
/// The stamp is new whenever a name is added, the index is cleared, or it
/// is made, copied or assigned: an answer worked out from lookups in the
/// index stays right for as long as its stamp is the same.
template <class T, const std::string& (*nameof)(const T*)>
class nameindex {
 public:
  nameindex() = default;
  nameindex(const nameindex& o) { copyfrom(o); }
  nameindex(nameindex&& o) noexcept { takefrom(o); }
  nameindex& operator=(const nameindex& o) {
    if (this != &o) copyfrom(o);
    renew();
    return *this;
  }
  nameindex& operator=(nameindex&& o) noexcept {
    if (this != &o) takefrom(o);
    renew();
    return *this;
  }

  T* find(std::string_view name) const { return find(name, namehash(name)); }
  /// `hash` is namehash(name), for a caller that asks for a name twice.
  T* find(std::string_view name, std::size_t hash) const {
    if (tags.empty()) return nullptr;
    const std::size_t mask = tags.size() - 1;
    const std::uint8_t want = tagof(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint8_t tag = tags[i];
      if (tag == 0) return nullptr;
      if (tag != want) continue;
      T* rec = places[i];
      if (nameof(rec) == name) return rec;
    }
  }
  /// Adds a record whose name is not in the index yet.
  void insert(T* rec, std::size_t hash) {
    if (2 * (used + 1) > tags.size()) grow();
    put(places.get(), tags, low.get(), rec, hash);
    ++used;
    renew();
  }
  void insert(T* rec) { insert(rec, namehash(nameof(rec))); }

  std::size_t size() const { return used; }
  /// Its places (a power of two, or 0): a name of hash `h` is looked for
  /// from place h % placecount() on.
  std::size_t placecount() const { return tags.size(); }
  bool empty() const { return used == 0; }
  void clear() {
    places.reset();
    tags.clear();
    low.reset();
    used = 0;
    renew();
  }
  std::uint64_t stamp() const { return mystamp; }

 private:
  /// A byte of the hash that is never 0 (0 marks a free place).
  static std::uint8_t tagof(std::size_t hash) { return static_cast<std::uint8_t>(hash >> 57) | 0x80; }
  static void put(T** to, std::vector<std::uint8_t>& totags, std::uint32_t* tolow, T* rec, std::size_t hash) {
    const std::size_t mask = totags.size() - 1;
    std::size_t i = hash & mask;
    while (totags[i] != 0) i = (i + 1) & mask;
    to[i] = rec;
    totags[i] = tagof(hash);
    tolow[i] = static_cast<std::uint32_t>(hash);
  }
  void grow() {
    /// At most half the places are used, so a probe ends soon.
    const std::size_t size = tags.empty() ? 64 : tags.size() * 2;
    auto bigger = std::make_unique_for_overwrite<T*[]>(size);
    std::vector<std::uint8_t> biggertags(size);
    auto biggerlow = std::make_unique_for_overwrite<std::uint32_t[]>(size);
    /// The low bits and the tag give back all a place needs of the hash,
    /// as long as the table has at most 2^32 places.
    const bool lowtells = size <= (std::size_t{1} << 32);
    for (std::size_t i = 0; i < tags.size(); ++i)
      if (tags[i] != 0)
        put(bigger.get(), biggertags, biggerlow.get(), places[i],
            lowtells ? std::size_t{low[i]} | ((std::size_t{tags[i]} & 0x7f) << 57) : namehash(nameof(places[i])));
    places = std::move(bigger);
    tags.swap(biggertags);
    low = std::move(biggerlow);
  }
  void copyfrom(const nameindex& o) {
    const std::size_t n = o.tags.size();
    places = n != 0 ? std::make_unique_for_overwrite<T*[]>(n) : nullptr;
    low = n != 0 ? std::make_unique_for_overwrite<std::uint32_t[]>(n) : nullptr;
    /// Bytes, as the free places hold no values.
    if (n != 0) {
      std::memcpy(places.get(), o.places.get(), n * sizeof(T*));
      std::memcpy(low.get(), o.low.get(), n * sizeof(std::uint32_t));
    }
    tags = o.tags;
    used = o.used;
  }
  void takefrom(nameindex& o) {
    places = std::move(o.places);
    tags = std::move(o.tags);
    low = std::move(o.low);
    used = o.used;
    o.used = 0;
    o.tags.clear();
    o.renew();
  }
  void renew() { mystamp = newstamp(); }

  /// As many places as tags; only a place whose tag is not 0 holds a
  /// record, so a bigger table is not filled first.
  std::unique_ptr<T*[]> places;
  /// One byte of each place's hash, 0 where the place is free: a name that
  /// is not there is mostly told by this compact array alone.
  std::vector<std::uint8_t> tags;
  std::unique_ptr<std::uint32_t[]> low;  ///< the low 32 bits of each place's hash
  std::size_t used = 0;
  std::uint64_t mystamp = newstamp();
};

#endif
