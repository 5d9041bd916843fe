// The remote store of the result cache, through libcurl.
//
// libcurl and the libraries it needs are loaded when a store first sends a
// request, not when the program starts: most runs of mk392 use no remote
// cache, and loading them would cost every run, every nested make
// included, more than its own start.
#include "cache_http.h"

#include <cstring>
#include <mutex>

#include <curl/curl.h>

#include "cache_key.h"
#include "host_library.h"

namespace {

/// The library, by the name of its interface's version: the one that
/// curl's headers describe.
constexpr const char* curllibrary = "libcurl.so.4";

/// The functions of libcurl that the store calls, with the types of
/// curl's headers.
struct curlfunctions {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

template <typename function>
bool find(void* library, const char* name, function& into, std::string& error) {
  into = reinterpret_cast<function>(host::librarysymbol(library, name, error));
  return into != nullptr;
}

/// libcurl, loaded and set up once for the program, whichever thread asks
/// first; nullptr with `error` (the same for every later caller) when it
/// cannot be used. The library is the process's, so its load is too.
const curlfunctions* loadcurl(std::string& error) {
  static std::once_flag once;
  static curlfunctions functions;
  static bool ready = false;
  static std::string failure;
  std::call_once(once, [] {
    std::string why;
    void* library = host::openlibrary(curllibrary, why);
    curlfunctions& f = functions;
    const bool found =
        library != nullptr && find(library, "curl_global_init", f.global_init, why) &&
        find(library, "curl_easy_init", f.easy_init, why) &&
        find(library, "curl_easy_cleanup", f.easy_cleanup, why) &&
        find(library, "curl_easy_setopt", f.easy_setopt, why) &&
        find(library, "curl_easy_perform", f.easy_perform, why) &&
        find(library, "curl_easy_getinfo", f.easy_getinfo, why) &&
        find(library, "curl_easy_strerror", f.easy_strerror, why) &&
        find(library, "curl_slist_append", f.slist_append, why) &&
        find(library, "curl_slist_free_all", f.slist_free_all, why);
    if (found && f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) why = "libcurl cannot start";
    ready = found && why.empty();
    if (!ready) failure = "cannot use libcurl: " + why;
  });
  if (!ready) error = failure;
  return ready ? &functions : nullptr;
}

}  // namespace

struct httpstore::handle {
  const curlfunctions* curl = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  ~handle() {
    if (easy != nullptr) curl->easy_cleanup(easy);
    if (headers != nullptr) curl->slist_free_all(headers);
  }
};

namespace {

std::size_t takebody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

/// What is sent with a PUT, in pieces as libcurl asks.
struct upload {
  const std::string* body;
  std::size_t at = 0;
};

std::size_t givebody(char* buf, std::size_t size, std::size_t count, void* from) {
  upload& u = *static_cast<upload*>(from);
  const std::size_t n = std::min(size * count, u.body->size() - u.at);
  std::memcpy(buf, u.body->data() + u.at, n);
  u.at += n;
  return n;
}

}  // namespace

std::string urlwithoutcredentials(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t hoststart = scheme + 3;
  const std::size_t hostend = url.find_first_of("/?#", hoststart);
  const std::size_t at = url.rfind('@', hostend == std::string::npos ? url.size() : hostend);
  if (at == std::string::npos || at < hoststart) return url;
  return url.substr(0, hoststart) + url.substr(at + 1);
}

std::unique_ptr<httpstore> httpstore::open(const cacheconfig& config, cachestatus& status) {
  auto s = std::unique_ptr<httpstore>(new httpstore);
  s->h = std::make_unique<handle>();
  s->config = config;
  s->base = config.where;
  while (!s->base.empty() && s->base.back() == '/') s->base.pop_back();
  s->shown = urlwithoutcredentials(s->base);
  s->writing = config.write == cacheconfig::writing::yes;
  status = cachestatus::ok();
  return s;
}

bool httpstore::connect(std::string& error) {
  if (h->easy != nullptr) return true;
  h->curl = loadcurl(error);
  if (h->curl == nullptr) return false;
  const curlfunctions& f = *h->curl;
  h->easy = f.easy_init();
  if (h->easy == nullptr) {
    error = "no HTTP client";
    return false;
  }
  CURL* c = h->easy;
  const long timeout = config.timeoutms > 0 ? config.timeoutms : defaulttimeout;
  f.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  f.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  f.easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
  f.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  f.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  f.easy_setopt(c, CURLOPT_WRITEFUNCTION, takebody);
  f.easy_setopt(c, CURLOPT_READFUNCTION, givebody);
  f.easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!config.netrc.empty()) f.easy_setopt(c, CURLOPT_NETRC_FILE, config.netrc.c_str());
  /// A PUT goes at once, without waiting to hear whether the server wants it.
  h->headers = f.slist_append(h->headers, "Expect:");
  h->headers = f.slist_append(h->headers, "Content-Type: application/octet-stream");
  if (!config.header.empty()) h->headers = f.slist_append(h->headers, config.header.c_str());
  f.easy_setopt(c, CURLOPT_HTTPHEADER, h->headers);
  return true;
}

httpstore::~httpstore() = default;

long httpstore::request(const std::string& url, const std::string* body, std::string& data,
                        std::string& error) {
  if (!connect(error)) return 0;
  const curlfunctions& f = *h->curl;
  CURL* c = h->easy;
  char errors[CURL_ERROR_SIZE] = "";
  f.easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
  f.easy_setopt(c, CURLOPT_URL, url.c_str());
  f.easy_setopt(c, CURLOPT_WRITEDATA, &data);
  upload u{body};
  if (body != nullptr) {
    f.easy_setopt(c, CURLOPT_UPLOAD, 1L);
    f.easy_setopt(c, CURLOPT_READDATA, &u);
    f.easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    f.easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode rc = f.easy_perform(c);
  f.easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  if (rc != CURLE_OK) {
    error = errors[0] != '\0' ? errors : f.easy_strerror(rc);
    return 0;
  }
  long code = 0;
  f.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

cachestatus httpstore::get(cachearea area, const std::string& hash, std::string& data) {
  data.clear();
  if (down || !ishash(hash)) return cachestatus::none();
  const std::string name = std::string(areaname(area)) + '/' + hash;
  std::string error;
  ++traffic.gets;
  const long code = request(base + '/' + name, nullptr, data, error);
  if (code == 200) {
    traffic.bytesin += data.size();
    if (area == cachearea::cas && sha256hex(data) != hash) {
      data.clear();
      return cachestatus::poisoned(shown + '/' + name + " does not match its hash");
    }
    return cachestatus::ok();
  }
  data.clear();
  if (code == 404) return cachestatus::none();
  down = true;
  if (code == 0) return cachestatus::error(shown + ": " + error);
  return cachestatus::error(shown + ": HTTP status " + std::to_string(code) + " for GET " + name);
}

cachestatus httpstore::put(cachearea area, const std::string& hash, const std::string& data) {
  if (down || putsdown || !writing || !ishash(hash)) return cachestatus::none();
  const std::string name = std::string(areaname(area)) + '/' + hash;
  std::string answer, error;
  ++traffic.puts;
  const long code = request(base + '/' + name, &data, answer, error);
  if (code >= 200 && code < 300) {
    traffic.bytesout += data.size();
    return cachestatus::ok();
  }
  if (code == 0) {
    down = true;
    return cachestatus::error(shown + ": " + error);
  }
  putsdown = true;
  cachestatus st =
      cachestatus::error(shown + ": HTTP status " + std::to_string(code) + " for PUT " + name);
  st.down = false;
  return st;
}
