// SHA-256 through OpenSSL's digest interface, and the keys built of it.
#include "cache_key.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <openssl/evp.h>

// Computes SHA-256 digests as lower-case hex and builds the text of cache keys. sha256sum wraps
// one OpenSSL context that is always ready for input: the constructor starts it and hex starts it
// again. The helpers for strings and files run on top of it.
struct sha256sum::context {
  EVP_MD_CTX* md = nullptr;
  ~context() { EVP_MD_CTX_free(md); }
};

namespace {

void start(EVP_MD_CTX* md) {
  if (EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 unavailable");
}

}  // namespace

sha256sum::sha256sum() : c(std::make_unique<context>()) {
  c->md = EVP_MD_CTX_new();
  if (c->md == nullptr) throw std::bad_alloc();
  start(c->md);
}

sha256sum::~sha256sum() = default;

void sha256sum::add(std::string_view data) {
  if (!data.empty()) EVP_DigestUpdate(c->md, data.data(), data.size());
}

// Ends the digest and starts a new one, so the object can be reused. Each byte gives two digits,
// high half first: 0xa3 becomes "a3".
std::string sha256sum::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(c->md, digest, &size);
  start(c->md);
  static const char digits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (unsigned i = 0; i < size; ++i) {
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 15];
  }
  return out;
}

std::string sha256hex(std::string_view data) {
  sha256sum s;
  s.add(data);
  return s.hex();
}

// On failure `hex` is left alone and `err` holds the reason.
bool sha256file(const std::string& name, std::string& hex, std::uint64_t& size, int& err) {
  std::FILE* f = std::fopen(name.c_str(), "rbe");
  if (f == nullptr) {
    err = errno;
    return false;
  }
  sha256sum s;
  char buf[1 << 16];
  size = 0;
  for (;;) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    s.add(std::string_view(buf, n));
    size += n;
    // A short read means end or error, told apart below. A file of exactly 65536 bytes takes a
    // second read, which returns 0.
    if (n < sizeof buf) break;
  }
  err = std::ferror(f) ? EIO : 0;
  std::fclose(f);
  if (err != 0) return false;
  hex = s.hex();
  return true;
}

bool ishash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char ch : text)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

// The lengths keep neighbouring fields apart: ("ab", "c") gives "2:ab1:c" but ("a", "bc") gives
// "1:a2:bc". `shown` gets the same pair as a readable line.
void cachekey::add(std::string_view label, std::string_view value) {
  text += std::to_string(label.size());
  text += ':';
  text += label;
  text += std::to_string(value.size());
  text += ':';
  text += value;
  shown += label;
  shown += ' ';
  shown += value;
  shown += '\n';
}
