// The records of one kind that a run makes, kept in blocks.
#ifndef MK392_RECORDPOOL_H
#define MK392_RECORDPOOL_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

/// Makes records of one kind in blocks that double in size, so that a
/// record costs its own size and no allocation of its own, and frees them
/// all at once. Records stay where they were made until the pool is
/// cleared; none is freed alone.
template <class T>
class recordpool {
 public:
  recordpool() = default;
  recordpool(const recordpool&) = delete;
  recordpool& operator=(const recordpool&) = delete;
  ~recordpool() { clear(); }

  /// A new record, its fields at their defaults.
  T* make() {
    if (blocks.empty() || used == blocks.back().size) {
      const std::size_t size = blocks.empty() ? first : std::min(blocks.back().size * 2, largest);
      blocks.push_back(block{std::allocator<T>().allocate(size), size});
      used = 0;
    }
    T* rec = ::new (static_cast<void*>(blocks.back().at + used)) T();
    ++used;
    return rec;
  }

  /// Frees every record.
  void clear() {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const std::size_t n = b + 1 == blocks.size() ? used : blocks[b].size;
      for (std::size_t i = 0; i < n; ++i) blocks[b].at[i].~T();
      std::allocator<T>().deallocate(blocks[b].at, blocks[b].size);
    }
    blocks.clear();
    used = 0;
  }

  void swap(recordpool& o) noexcept {
    blocks.swap(o.blocks);
    std::swap(used, o.used);
  }

  /// How many records were made since the pool was last cleared.
  std::size_t size() const {
    std::size_t n = used;
    for (std::size_t b = 0; b + 1 < blocks.size(); ++b) n += blocks[b].size;
    return n;
  }

 private:
  /// A small run (a nested make, a test) takes little; a large one grows
  /// by blocks of at most `largest` records.
  static constexpr std::size_t first = 16;
  static constexpr std::size_t largest = 4096;
  struct block {
    T* at;
    std::size_t size;
  };
  std::vector<block> blocks;
  std::size_t used = 0;  ///< records made in the last block
};

#endif
