#include "cache_key.h"

#include <gtest/gtest.h>

#include <string>

/// The published test vectors, whole and in pieces that cross the 64-byte
/// blocks, and a sum that starts again after each hash.
TEST(Sha256, KnownVectorsInAnyPieces) {
  struct vector {
    std::string text;
    const char* hash;
  };
  const vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  sha256sum sum;
  for (const vector& v : vectors) {
    EXPECT_EQ(sha256hex(v.text), v.hash) << v.text.size() << " bytes";
    for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 4096u}) {
      for (std::size_t at = 0; at < v.text.size(); at += piece)
        sum.add(std::string_view(v.text).substr(at, piece));
      EXPECT_EQ(sum.hex(), v.hash) << v.text.size() << " bytes in pieces of " << piece;
    }
  }
}
