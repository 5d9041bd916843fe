// Joining a directory and a path.
#include "catpath.h"

#include "host.h"

namespace {

/// "X:" when the text begins with a drive letter, else the empty text.
std::string::size_type drivelength(const std::string& s) {
  return s.size() >= 2 && s[1] == ':' ? 2 : 0;
}

/// Turns every '\' after the drive part into '/'.
std::string forwardslashes(const std::string& s) {
  std::string r = s;
  for (std::string::size_type i = drivelength(r); i < r.size(); ++i)
    if (r[i] == '\\') r[i] = '/';
  return r;
}

/// Goes up one directory from `d` (the result after its drive part), or
/// keeps the "../" where there is nothing left to go up from.
void goup(std::string& d) {
  for (;;) {
    if (d.empty()) {
      d += "../";
      return;
    }
    std::string::size_type last = 0;
    for (std::string::size_type i = 0; i + 1 < d.size(); ++i)
      if (d[i] == '/') last = i + 1;
    if (d[last] == '/' && last == 0) {  // the root
      d += "../";
      return;
    }
    if (d.compare(last, std::string::npos, "../") == 0) {  // an unresolved ".."
      d += "../";
      return;
    }
    bool again = d.compare(last, std::string::npos, "./") == 0 || d[last] == '/';
    d.erase(last);
    if (!again) return;
  }
}

}  // namespace

std::string catpath(const std::string& dir, const std::string& path) {
  const std::string p = forwardslashes(path);
  const std::string::size_type pdrive = drivelength(p);
  std::string prefix;
  if (pdrive > 0) {
    prefix = p.substr(0, pdrive);
  } else {
    std::string d = forwardslashes(dir);
    if (!p.empty() && p[0] == '/')
      prefix = d.substr(0, drivelength(d));
    else
      prefix = d;
  }
  const std::string::size_type rdrive = drivelength(prefix);
  std::string drive = prefix.substr(0, rdrive);
  std::string d = prefix.substr(rdrive);
  if (!d.empty() && d.back() != '/') d.push_back('/');

  std::string::size_type start = pdrive;
  for (;;) {
    std::string::size_type slash = p.find('/', start);
    if (slash == std::string::npos) break;
    std::string component = p.substr(start, slash + 1 - start);
    if (component == "../")
      goup(d);
    else if (component != "./")
      d += component;
    start = slash + 1;
  }
  d.append(p, start, std::string::npos);

  for (char& c : d)
    if (c == '/') c = host::pathsep;
  return drive + d;
}
