#include "cache_http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "cache_key.h"
#include "cache_testing.h"
#include "host.h"

using cachetesting::nginx;
using cachetesting::readtext;
using cachetesting::tempdir;
using cachetesting::writefile;

namespace {

std::unique_ptr<cachestore> remote(const std::string& url, bool write, long timeoutms = 0,
                                   const std::string& header = "", const std::string& netrc = "") {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cacheconfig c;
  c.where = url;
  c.write = write ? cacheconfig::writing::yes : cacheconfig::writing::unset;
  c.timeoutms = timeoutms;
  c.header = header;
  c.netrc = netrc;
  cachestatus st;
  auto s = opencachestore(c, st);
  EXPECT_NE(s, nullptr) << st.text;
  return s;
}

#define NEED_NGINX(server)                                 \
  if (const std::string why = (server).absent(); !why.empty()) \
  GTEST_SKIP() << why

}  // namespace

TEST(HttpStore, PutsAndGetsBothAreasOfARealServer) {
  nginx server;
  NEED_NGINX(server);
  auto s = remote(server.url() + "/", true);
  const std::string content(100000, 'q');
  const std::string chash = sha256hex(content);
  const std::string key = sha256hex("action");
  std::string got;
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::missing);
  EXPECT_EQ(s->put(cachearea::cas, chash, content).what, cachestatus::found);
  EXPECT_EQ(s->put(cachearea::ac, key, "first").what, cachestatus::found);
  EXPECT_EQ(s->put(cachearea::ac, key, "second").what, cachestatus::found);
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::found);
  EXPECT_EQ(got, content);
  EXPECT_EQ(s->get(cachearea::ac, key, got).what, cachestatus::found);
  EXPECT_EQ(got, "second");
  /// Where a server of the protocol keeps them.
  EXPECT_EQ(readtext(server.root + "/cas/" + chash), content);
  EXPECT_EQ(readtext(server.root + "/ac/" + key), "second");
  EXPECT_EQ(s->traffic.puts, 3u);
  EXPECT_EQ(s->traffic.bytesin, content.size() + 6);
}

TEST(HttpStore, ReadsOnlyUnlessAskedToWrite) {
  nginx server;
  NEED_NGINX(server);
  auto s = remote(server.url(), false);
  EXPECT_FALSE(s->writes());
  const std::string chash = sha256hex("c");
  EXPECT_EQ(s->put(cachearea::cas, chash, "c").what, cachestatus::missing);
  EXPECT_FALSE(host::exists(server.root + "/cas/" + chash));
  mkdir((server.root + "/cas").c_str(), 0700);
  writefile(server.root + "/cas/" + chash, "c");
  std::string got;
  EXPECT_EQ(s->get(cachearea::cas, chash, got).what, cachestatus::found);
  EXPECT_EQ(got, "c");
}

TEST(HttpStore, AContentThatDoesNotMatchItsNameIsRefused) {
  nginx server;
  NEED_NGINX(server);
  auto s = remote(server.url(), true);
  const std::string chash = sha256hex("the real object");
  mkdir((server.root + "/cas").c_str(), 0700);
  writefile(server.root + "/cas/" + chash, "a poisoned object");
  std::string got;
  const cachestatus st = s->get(cachearea::cas, chash, got);
  EXPECT_EQ(st.what, cachestatus::refused);
  EXPECT_EQ(got, "");
  EXPECT_NE(st.text.find("cas/" + chash + " does not match its hash"), std::string::npos) << st.text;
  /// The server stays in use.
  EXPECT_EQ(s->put(cachearea::cas, sha256hex("x"), "x").what, cachestatus::found);
}

TEST(HttpStore, AServerThatIsDownFailsOnceAndIsNotAskedAgain) {
  nginx server;
  NEED_NGINX(server);
  auto s = remote(server.url(), true, 2000);
  std::string got;
  EXPECT_EQ(s->get(cachearea::ac, sha256hex("a"), got).what, cachestatus::missing);
  server.stop();
  const cachestatus first = s->get(cachearea::ac, sha256hex("b"), got);
  EXPECT_EQ(first.what, cachestatus::failed);
  EXPECT_NE(first.text.find(server.url()), std::string::npos) << first.text;
  const std::uint64_t asked = s->traffic.gets;
  EXPECT_EQ(s->get(cachearea::ac, sha256hex("c"), got).what, cachestatus::missing);
  EXPECT_EQ(s->put(cachearea::ac, sha256hex("c"), "c").what, cachestatus::missing);
  EXPECT_EQ(s->traffic.gets, asked);
}

TEST(HttpStore, ASlowServerTimesOut) {
  /// A server that takes the connection and never answers.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  auto s = remote("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)), false, 300);
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  const cachestatus st = s->get(cachearea::ac, sha256hex("a"), got);
  const auto took = std::chrono::steady_clock::now() - start;
  close(fd);
  EXPECT_EQ(st.what, cachestatus::failed);
  /// Bounded by the timeout, with room for a loaded machine.
  EXPECT_LT(took, std::chrono::seconds(20));
  EXPECT_EQ(s->get(cachearea::ac, sha256hex("b"), got).what, cachestatus::missing);
}

TEST(HttpStore, AnErrorStatusStopsTheStoreAndARefusedPutOnlyTheWrites) {
  nginx server(
      "  location /ac/ { limit_except GET { deny all; } }\n"
      "  location /broken/ { return 500; }\n");
  NEED_NGINX(server);
  {
    auto s = remote(server.url(), true);
    const cachestatus put = s->put(cachearea::ac, sha256hex("a"), "a");
    EXPECT_EQ(put.what, cachestatus::failed);
    EXPECT_NE(put.text.find("HTTP status 403 for PUT ac/"), std::string::npos) << put.text;
    EXPECT_FALSE(s->writes());
    std::string got;
    EXPECT_EQ(s->get(cachearea::ac, sha256hex("a"), got).what, cachestatus::missing);
    const std::uint64_t asked = s->traffic.puts;
    EXPECT_EQ(s->put(cachearea::cas, sha256hex("b"), "b").what, cachestatus::missing);
    EXPECT_EQ(s->traffic.puts, asked);
  }
  auto broken = remote(server.url() + "/broken", true);
  std::string got;
  const cachestatus st = broken->get(cachearea::cas, sha256hex("a"), got);
  EXPECT_EQ(st.what, cachestatus::failed);
  EXPECT_NE(st.text.find("HTTP status 500"), std::string::npos) << st.text;
}

TEST(HttpStore, CredentialsReachTheServerAndNoMessage) {
  tempdir d;
  writefile(d.path + "/users", "builder:{PLAIN}s3cret-pw\n");
  nginx server("  auth_basic \"cache\";\n  auth_basic_user_file " + d.path + "/users;\n"
               "  location /token/ { auth_basic off; if ($http_x_cache_token != \"t0ken-42\") { return 401; } }\n");
  NEED_NGINX(server);
  const std::string key = sha256hex("k");
  std::string got;
  /// The user and password in the URL.
  {
    auto s = remote("http://builder:s3cret-pw@127.0.0.1:" + std::to_string(server.port), true);
    EXPECT_EQ(s->put(cachearea::ac, key, "v").what, cachestatus::found);
    EXPECT_EQ(s->get(cachearea::ac, key, got).what, cachestatus::found);
    EXPECT_EQ(s->where().find("s3cret"), std::string::npos);
  }
  /// A netrc file.
  writefile(d.path + "/netrc", "machine 127.0.0.1 login builder password s3cret-pw\n");
  {
    auto s = remote(server.url(), false, 0, "", d.path + "/netrc");
    EXPECT_EQ(s->get(cachearea::ac, key, got).what, cachestatus::found);
    EXPECT_EQ(got, "v");
  }
  /// A wrong password is an error that names none.
  {
    auto s = remote("http://builder:wr0ng-pw@127.0.0.1:" + std::to_string(server.port), false);
    const cachestatus st = s->get(cachearea::ac, key, got);
    EXPECT_EQ(st.what, cachestatus::failed);
    EXPECT_NE(st.text.find("HTTP status 401"), std::string::npos) << st.text;
    EXPECT_EQ(st.text.find("wr0ng"), std::string::npos) << st.text;
    EXPECT_EQ(st.text.find("builder"), std::string::npos) << st.text;
  }
  /// A header.
  {
    auto s = remote(server.url() + "/token", true, 0, "X-Cache-Token: t0ken-42");
    EXPECT_EQ(s->put(cachearea::ac, key, "w").what, cachestatus::found);
    EXPECT_EQ(s->get(cachearea::ac, key, got).what, cachestatus::found);
    EXPECT_EQ(got, "w");
    auto without = remote(server.url() + "/token", false);
    const cachestatus st = without->get(cachearea::ac, key, got);
    EXPECT_EQ(st.what, cachestatus::failed);
    EXPECT_EQ(st.text.find("t0ken"), std::string::npos) << st.text;
  }
}

TEST(HttpStore, UrlWithoutCredentials) {
  const char* cases[][2] = {
      {"http://127.0.0.1:9/x", "http://127.0.0.1:9/x"},
      {"http://u:p@host/x", "http://host/x"},
      {"https://u@host:1", "https://host:1"},
      {"http://u:p@@host/a@b", "http://host/a@b"},
      {"http://host/path@x", "http://host/path@x"},
  };
  for (const auto& c : cases) EXPECT_EQ(urlwithoutcredentials(c[0]), c[1]) << c[0];
}
