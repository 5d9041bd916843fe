// The remote store of the result cache, through libcurl.
#include "cache_http.h"

#include <cstring>

#include <curl/curl.h>

#include "cache_key.h"

// Fetches and stores cache entries over HTTP, addressed as base/area/hash. One curl handle, set up
// once in open, serves each request, so options left by one request carry into the next unless
// request sets them again. get and put build the name, call request and turn its status code into
// a cachestatus. Two flags shared by them cut off a failing server: down ends both directions,
// putsdown only the uploads.
struct httpstore::handle {
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;
  ~handle() {
    if (curl != nullptr) curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
  }
};

namespace {

// Appends, since libcurl hands over a body in several pieces. Returning less than was offered
// would abort the transfer.
std::size_t takebody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

/// What is sent with a PUT, in pieces as libcurl asks.
struct upload {
  const std::string* body;
  std::size_t at = 0;
};

// Copies what fits and moves on: a 10 byte body with a 4 byte buffer goes out as 4, 4 and 2. At
// the end it returns 0, which libcurl takes as the end of the body.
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
  // The search runs backwards from the end of the host part, so an '@' in the path doesn't count:
  // of u:p@host/a@b, host/a@b remains.
  const std::size_t at = url.rfind('@', hostend == std::string::npos ? url.size() : hostend);
  if (at == std::string::npos || at < hoststart) return url;
  return url.substr(0, hoststart) + url.substr(at + 1);
}

std::unique_ptr<httpstore> httpstore::open(const cacheconfig& config, cachestatus& status) {
  // A static, so the global setup runs once per process and its result holds for later stores too.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  auto s = std::unique_ptr<httpstore>(new httpstore);
  s->h = std::make_unique<handle>();
  s->h->curl = ready ? curl_easy_init() : nullptr;
  if (s->h->curl == nullptr) {
    status = cachestatus::error("no HTTP client");
    return nullptr;
  }
  // Trailing slashes go, because get and put add their own before the area name.
  s->base = config.where;
  while (!s->base.empty() && s->base.back() == '/') s->base.pop_back();
  s->shown = urlwithoutcredentials(s->base);
  s->writing = config.write == cacheconfig::writing::yes;

  CURL* c = s->h->curl;
  const long timeout = config.timeoutms > 0 ? config.timeoutms : defaulttimeout;
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
  // A redirect therefore comes back as its 3xx status, which get and put treat as a failure.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, takebody);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, givebody);
  curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!config.netrc.empty()) curl_easy_setopt(c, CURLOPT_NETRC_FILE, config.netrc.c_str());
  /// A PUT goes at once, without waiting to hear whether the server wants it.
  s->h->headers = curl_slist_append(s->h->headers, "Expect:");
  s->h->headers = curl_slist_append(s->h->headers, "Content-Type: application/octet-stream");
  if (!config.header.empty()) s->h->headers = curl_slist_append(s->h->headers, config.header.c_str());
  // libcurl keeps only the pointer, so the list must live as long as the handle uses it; that's
  // why it sits beside it.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, s->h->headers);
  status = cachestatus::ok();
  return s;
}

httpstore::~httpstore() = default;

// Returns the HTTP status, or 0 with `error` filled when the transfer itself failed. The body is
// appended to `data`, whatever the status.
long httpstore::request(const std::string& url, const std::string* body, std::string& data,
                        std::string& error) {
  CURL* c = h->curl;
  char errors[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &data);
  upload u{body};
  if (body != nullptr) {
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READDATA, &u);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    // Also switches the handle back from the upload mode that an earlier PUT left on.
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode rc = curl_easy_perform(c);
  // The buffer is local while the handle lives on, so the pointer must go before returning.
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  if (rc != CURLE_OK) {
    error = errors[0] != '\0' ? errors : curl_easy_strerror(rc);
    return 0;
  }
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

cachestatus httpstore::get(cachearea area, const std::string& hash, std::string& data) {
  data.clear();
  // A malformed hash counts as a miss and never reaches the URL.
  if (down || !ishash(hash)) return cachestatus::none();
  const std::string name = std::string(areaname(area)) + '/' + hash;
  std::string error;
  ++traffic.gets;
  const long code = request(base + '/' + name, nullptr, data, error);
  if (code == 200) {
    traffic.bytesin += data.size();
    // Entries in cas are named by the hash of their content, so they can be checked here. A
    // mismatch discards the data but leaves the store in use.
    if (area == cachearea::cas && sha256hex(data) != hash) {
      data.clear();
      return cachestatus::poisoned(shown + '/' + name + " does not match its hash");
    }
    return cachestatus::ok();
  }
  // What arrived may be an error page or a partial body.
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
  // The server answered but refused the upload: later puts are skipped while gets go on, hence
  // st.down is cleared below.
  putsdown = true;
  cachestatus st =
      cachestatus::error(shown + ": HTTP status " + std::to_string(code) + " for PUT " + name);
  st.down = false;
  return st;
}
