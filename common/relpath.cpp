// The directory the running program was started from.
#include "relpath.h"

#include <cstring>

#include "catpath.h"
#include "dosname.h"
#include "host.h"

namespace {

/// The last directory found; kept for a call that names no program.
std::string last;

/// A candidate counts when a file (not a directory) of that name exists.
bool isfile(const std::string& name) {
  return host::exists(name) && !host::isdirectory(name);
}

bool (*fileexists)(const std::string&) = isfile;


/// The directory of a program started by a bare name: the first PATH
/// element holding it, as the program search found it (an empty element
/// is the current directory). Not found: the current directory.
std::string searchpath(const std::string& prog) {
  std::string path;
  if (!host::getenv("PATH", path)) path.clear();
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type end = path.find(host::pathlistsep, start);
    std::string element =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!element.empty() && !isdossep(element.back())) element.push_back(host::pathsep);
    if (fileexists(element + prog)) return element;
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

}  // namespace

void setrelpathexists(bool (*exists)(const std::string& name)) {
  fileexists = exists ? exists : isfile;
}

std::string relpath(const char* name, const char* defname, const char* rel) {
  const char* prog = name != nullptr && *name != '\0' ? name : defname;
  if (prog != nullptr && *prog != '\0') {
    std::string p = prog;
    std::string::size_type cut = p.find_last_of(dosseparators);
    if (cut != std::string::npos)
      last = p.substr(0, cut + 1);
    else
      last = searchpath(p);
    for (char& c : last)
      if (c == '\\' || c == '/') c = host::pathsep;
  }
  if (rel != nullptr) return catpath(last, rel);
  return last;
}
