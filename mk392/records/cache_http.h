// A store of the result cache on a server of the remote caches' HTTP
// protocol: GET and PUT of BASE/ac/HASH and BASE/cas/HASH, as bazel-remote,
// nginx with WebDAV and their kin serve it. One connection is kept for the
// run; libcurl is loaded at the first request.
//
// Reads by default; writes only when the configuration asks. A server
// that cannot be reached, is too slow or answers with an error is said
// once (the first failure) and is not asked again in the run; a PUT it
// turns down stops the writes alone. A content whose bytes do not have
// its name's hash is refused. The user and password of the URL, of a netrc
// file and the header from the environment go to the server only: no
// message holds them.
#ifndef MK392_CACHE_HTTP_H
#define MK392_CACHE_HTTP_H

#include <memory>
#include <string>

#include "cache_store.h"

class httpstore : public cachestore {
 public:
  /// The store at `config.where` (http:// or https://); nothing is asked
  /// of the server, nor libcurl loaded, before the first request.
  static std::unique_ptr<httpstore> open(const cacheconfig& config, cachestatus& status);
  ~httpstore() override;

  cachestatus get(cachearea area, const std::string& hash, std::string& data) override;
  cachestatus put(cachearea area, const std::string& hash, const std::string& data) override;
  bool writes() const override { return writing && !putsdown && !down; }
  bool reads() const override { return !down; }
  void giveup() override { down = true; }
  std::string where() const override { return shown; }

  /// The default time a request may take, in milliseconds.
  static constexpr long defaulttimeout = 10000;

 private:
  httpstore() = default;
  /// Loads libcurl and sets up the connection, once; false with `error`
  /// when libcurl cannot be used (the store is then down, as when the
  /// server cannot be reached).
  bool connect(std::string& error);
  /// Sends one request: the HTTP status, or 0 with `error` when none came.
  long request(const std::string& url, const std::string* body, std::string& data,
               std::string& error);
  struct handle;
  std::unique_ptr<handle> h;
  cacheconfig config;
  std::string base;   ///< without a trailing slash
  std::string shown;  ///< base without the user or password
  bool writing = false;
  bool down = false;      ///< no more requests in this run
  bool putsdown = false;  ///< no more PUTs in this run
};

/// `url` without the user and password it may hold.
std::string urlwithoutcredentials(const std::string& url);

#endif
