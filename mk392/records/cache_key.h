// The hashes of the result cache: SHA-256, as the remote caches of the
// HTTP protocol name their entries (a content's name is the hash of its
// bytes, in lowercase hex), and the key of a target's commands built from
// named fields, so that no two different sets of fields give one text.
#ifndef MK392_CACHE_KEY_H
#define MK392_CACHE_KEY_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// The SHA-256 of bytes given in pieces.
class sha256sum {
 public:
  sha256sum();
  ~sha256sum();
  sha256sum(const sha256sum&) = delete;
  sha256sum& operator=(const sha256sum&) = delete;

  void add(std::string_view data);
  /// The hash of everything added, as 64 lowercase hex digits; the sum
  /// starts again empty.
  std::string hex();

 private:
  struct context;
  std::unique_ptr<context> c;
};

/// The SHA-256 of `data`, in hex.
std::string sha256hex(std::string_view data);

/// The SHA-256 of the file `name` and its size, read in pieces. False with
/// `err` when it cannot be read.
bool sha256file(const std::string& name, std::string& hex, std::uint64_t& size, int& err);

/// True when `text` is a hash as sha256hex gives it.
bool ishash(std::string_view text);

/// A key made of fields: each a label and a value, each with its length,
/// in the order added.
class cachekey {
 public:
  void add(std::string_view label, std::string_view value);
  /// The key so far, as a hash.
  std::string hash() const { return sha256hex(text); }
  /// What the key holds, for a reader (-d, tests): one "label value" line
  /// for each field.
  const std::string& fields() const { return shown; }

 private:
  std::string text;
  std::string shown;
};

#endif
