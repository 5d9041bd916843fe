#include "cache_entry.h"

#include <gtest/gtest.h>

#include "cache_key.h"

TEST(CacheEntry, AnActionResultGoesAndComesBackInTheProtocolsWireForm) {
  actionresult r;
  r.files.push_back({"led.obj", sha256hex("obj"), 3, false});
  r.files.push_back({std::string(300, 'd') + "/tool", sha256hex(std::string(200, 'x')), 200, true});
  r.stdoutraw = std::string("manifest\0with a zero", 20);
  const std::string wire = encoderesult(r);
  /// Field 2 (output_files), length-delimited, then its path (field 1).
  ASSERT_GE(wire.size(), 4u);
  EXPECT_EQ(wire[0], '\x12');
  actionresult back;
  ASSERT_TRUE(decoderesult(wire, back));
  EXPECT_EQ(back.files, r.files);
  EXPECT_EQ(back.stdoutraw, r.stdoutraw);
  EXPECT_EQ(back.exitcode, 0);
  /// The fields a result may hold besides (a digest of stdout, metadata)
  /// are passed over.
  std::string more = wire;
  more += std::string("\x32\x02\x0a\x00", 4);      // stdout_digest {hash ""}
  more += std::string("\x4a\x03\x08\x96\x01", 5);  // execution_metadata {1: 150}
  more += std::string("\x20\x00", 2);              // exit_code 0
  ASSERT_TRUE(decoderesult(more, back));
  EXPECT_EQ(back.files.size(), 2u);
  /// Damaged forms are refused.
  for (std::size_t cut = 1; cut < 12; ++cut)
    EXPECT_FALSE(decoderesult(wire.substr(0, cut), back)) << cut;
  EXPECT_FALSE(decoderesult("\x12\x05\x0a\x01x", back));  // a file without a digest
}

TEST(CacheEntry, AManifestKeepsItsVariantsNewestFirst) {
  cachemanifest m;
  cachevariant a{sha256hex("a"),
                 {{cachevariant::read, sha256hex("h"), "inc/my file.h"},
                  {cachevariant::absent, "-", "board.h"},
                  {cachevariant::env, "-", "CC392OPT"},
                  {cachevariant::program, sha256hex("p"), "/usr/lib/x/cc1"}}};
  cachevariant b{sha256hex("b"), {}};
  m.add(a);
  m.add(b);
  m.add(a);
  ASSERT_EQ(m.variants.size(), 2u);
  EXPECT_EQ(m.variants[0], a);
  cachemanifest back;
  ASSERT_TRUE(decodemanifest(encodemanifest(m), back));
  EXPECT_EQ(back.variants, m.variants);
  for (int i = 0; i < 20; ++i) m.add({sha256hex(std::to_string(i)), {}}, 8);
  EXPECT_EQ(m.variants.size(), 8u);
  EXPECT_EQ(m.variants[0].key, sha256hex("19"));
  for (const char* bad : {"", "mk392 manifest 2\n", "mk392 manifest 1\nr - x\n",
                          "mk392 manifest 1\nvariant 12\n",
                          "mk392 manifest 1\nvariant " "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\nq - x\n",
                          "mk392 manifest 1\nvariant " "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\nr 12 x\n"})
    EXPECT_FALSE(decodemanifest(bad, back)) << bad;
}
