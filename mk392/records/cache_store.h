// Where the result cache keeps what it knows: a store of entries in two
// areas, as the remote caches of the HTTP protocol have them. "ac" holds
// action results under the key of what made them; "cas" holds contents
// under the SHA-256 of their bytes. A store is a local directory
// (dirstore) or a server (httpstore, cache_http.h); the cache above uses
// either through this interface.
//
// A store never stops a build: what goes wrong is a status with a text,
// and the caller says it once and goes on as without a cache.
#ifndef MK392_CACHE_STORE_H
#define MK392_CACHE_STORE_H

#include <cstdint>
#include <memory>
#include <string>

/// The two areas of a store.
enum class cachearea { ac, cas };
const char* areaname(cachearea a);

/// What one request to a store came to.
struct cachestatus {
  enum code {
    found,    ///< the entry is there (get) or is now (put)
    missing,  ///< no such entry (get); a put the store does not take
    failed,   ///< the store cannot be used: `text` says why
    refused,  ///< an entry whose bytes do not match its hash: not used
  };
  code what = found;
  std::string text;
  /// failed: the store is not asked again in this run (else only its
  /// writes stop).
  bool down = true;

  static cachestatus ok() { return {}; }
  static cachestatus none() { return {missing, {}}; }
  static cachestatus error(std::string why) { return {failed, std::move(why)}; }
  static cachestatus poisoned(std::string why) { return {refused, std::move(why)}; }
};

/// What the store moved in one run.
struct cachetraffic {
  std::uint64_t gets = 0, puts = 0;
  std::uint64_t bytesin = 0, bytesout = 0;
};

class cachestore {
 public:
  virtual ~cachestore() = default;
  /// The entry `hash` of `area` into `data`. A content whose bytes do not
  /// have the hash of its name is refused.
  virtual cachestatus get(cachearea area, const std::string& hash, std::string& data) = 0;
  /// Keeps `data` as the entry `hash` of `area`: missing when the store
  /// takes no writes.
  virtual cachestatus put(cachearea area, const std::string& hash, const std::string& data) = 0;
  /// Whether puts are taken.
  virtual bool writes() const = 0;
  /// Whether gets are still asked (a server that failed is not).
  virtual bool reads() const { return true; }
  /// Another store of the same place failed for good: this one is not
  /// asked again either.
  virtual void giveup() {}
  /// The store for a message: a directory or a URL without its user or
  /// password.
  virtual std::string where() const = 0;
  /// The end of a run: a local store keeps within its size.
  virtual void close() {}

  cachetraffic traffic;
};

/// A store in a directory of the local disk, shared by any number of runs
/// at once. Each entry is a file of its own, ac/XX/HASH or cas/XX/HASH (XX
/// the hash's first two digits), written under a name of its own beside
/// its place and renamed into it, so a reader finds a whole entry or none.
/// An action result starts with a line holding the hash of the rest, a
/// content's name is the hash of its bytes: both are checked when read, and
/// a damaged entry is removed. Each entry read gets the time of its use, so
/// that when the store grows past its size the entries used least recently
/// are removed first (by the run that wrote last, holding the store's lock).
class dirstore : public cachestore {
 public:
  /// The store in `dir`, made with mode 0700 when missing (and its parent
  /// directories with it); `limit` bytes at most (0: no limit). `writes`:
  /// whether it takes entries. Fails when the directory cannot be made or
  /// is no directory.
  static std::unique_ptr<dirstore> open(const std::string& dir, std::uint64_t limit, bool writes,
                                        cachestatus& status);

  cachestatus get(cachearea area, const std::string& hash, std::string& data) override;
  cachestatus put(cachearea area, const std::string& hash, const std::string& data) override;
  bool writes() const override { return writing && !stopped; }
  bool reads() const override { return !stopped; }
  void giveup() override { stopped = true; }
  std::string where() const override { return dir; }
  void close() override;

  /// Removes the entries used least recently until the store holds at most
  /// `keep` bytes; what it holds afterwards.
  std::uint64_t trim(std::uint64_t keep);
  /// The bytes of every entry, counted on the disk.
  std::uint64_t measure();

 private:
  std::string path(cachearea area, const std::string& hash) const;
  std::string dir;
  std::uint64_t limit = 0;
  bool writing = true;
  bool stopped = false;     ///< a read failed: not asked again
  std::uint64_t added = 0;  ///< bytes written by this run
};

/// How a run's cache is set up: MK392_CACHE and its companions (the macro
/// of each name, else the environment variable).
struct cacheconfig {
  std::string where;           ///< a directory, or an http:// or https:// URL
  /// Whether the store takes puts: by default a local store does and a
  /// remote one does not (CI writes, developers read).
  enum class writing { unset, yes, no } write = writing::unset;
  std::uint64_t limit = 0;     ///< a local store's size (0: the default)
  std::string header;          ///< one HTTP header sent with every request
  std::string netrc;           ///< a netrc file for the user and password
  long timeoutms = 0;          ///< for a request (0: the default)
};

/// The default size of a local store: 5 GiB.
inline constexpr std::uint64_t defaultcachelimit = std::uint64_t(5) << 30;

/// Reads a size: digits with an optional K, M, G or T (powers of 1024).
/// False when `text` is none.
bool parsecachesize(const std::string& text, std::uint64_t& bytes);

/// The store `config` names: a directory or a server. Null with `status`
/// when it cannot be used.
std::unique_ptr<cachestore> opencachestore(const cacheconfig& config, cachestatus& status);

#endif
