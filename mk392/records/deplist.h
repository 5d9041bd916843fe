// The dependency list of a rule.
#ifndef MK392_DEPLIST_H
#define MK392_DEPLIST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct target;

/// The targets a rule depends on, in the order written. Most rules of a
/// large build name one dependency or a few, and a chain of rules keeps
/// one for every level: a single one is held in the list itself, more in
/// an array of their own that grows by doubling. Sixteen bytes.
class deplist {
 public:
  using value_type = target*;
  using iterator = target**;
  using const_iterator = target* const*;

  deplist() = default;
  deplist(const deplist& o) { append(o.begin(), o.end()); }
  deplist(deplist&& o) noexcept : store(o.store), count(o.count), room(o.room) { o.forget(); }
  deplist& operator=(const deplist& o) {
    if (this != &o) {
      clear();
      append(o.begin(), o.end());
    }
    return *this;
  }
  deplist& operator=(deplist&& o) noexcept {
    if (this != &o) {
      release();
      store = o.store;
      count = o.count;
      room = o.room;
      o.forget();
    }
    return *this;
  }
  ~deplist() { release(); }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  iterator begin() { return data(); }
  iterator end() { return data() + count; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + count; }
  target*& operator[](std::size_t i) { return data()[i]; }
  target* operator[](std::size_t i) const { return data()[i]; }

  void push_back(target* t) {
    if (count == room) grow(std::size_t{room} * 2);
    data()[count++] = t;
  }
  /// The targets from `first` to `last`, after those there are.
  void append(const_iterator first, const_iterator last) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (count + n > room) {
      std::size_t want = room;
      while (want < count + n) want *= 2;
      grow(want);
    }
    std::copy(first, last, data() + count);
    count += static_cast<std::uint32_t>(n);
  }
  void append(const std::vector<target*>& v) { append(v.data(), v.data() + v.size()); }
  /// Empties the list; an array it had is kept for what comes next.
  void clear() { count = 0; }

  friend bool operator==(const deplist& a, const std::vector<target*>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  bool inplace() const { return room == 1; }
  target** data() { return inplace() ? &store.one : store.many; }
  target* const* data() const { return inplace() ? &store.one : store.many; }
  void grow(std::size_t want) {
    target** bigger = new target*[want];
    std::copy(begin(), end(), bigger);
    release();
    store.many = bigger;
    room = static_cast<std::uint32_t>(want);
  }
  void release() {
    if (!inplace()) delete[] store.many;
  }
  void forget() {
    store.one = nullptr;
    count = 0;
    room = 1;
  }

  union {
    target* one;
    target** many;
  } store{nullptr};
  std::uint32_t count = 0;
  std::uint32_t room = 1;  ///< 1: the one place in `store`
};

#endif
