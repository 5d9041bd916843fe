// SHA-256 through OpenSSL's own SHA-256 functions, and the keys built of it.
//
// The program carries them in it (libcrypto's static archive): its
// functions of one digest are a few kilobytes and need nothing at start,
// where its digest interface would bring in all the algorithms of the
// library and their tables.
#include "cache_key.h"

#include <cerrno>
#include <cstdio>

/// The digest interface is the one OpenSSL advises; these functions are
/// what it runs for SHA-256, kept for programs that need one digest.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

struct sha256sum::context {
  SHA256_CTX sum;
};

sha256sum::sha256sum() : c(std::make_unique<context>()) { SHA256_Init(&c->sum); }

sha256sum::~sha256sum() = default;

void sha256sum::add(std::string_view data) {
  if (!data.empty()) SHA256_Update(&c->sum, data.data(), data.size());
}

std::string sha256sum::hex() {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_Final(digest, &c->sum);
  SHA256_Init(&c->sum);
  static const char digits[] = "0123456789abcdef";
  std::string out(sizeof digest * 2, '0');
  for (unsigned i = 0; i < sizeof digest; ++i) {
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
