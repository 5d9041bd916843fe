// File names written in DOS form, as the host's file system knows them.
#include "dosname.h"

#include "host.h"

std::string hostpath(const std::string& name) {
  /// On DOS itself the name is the file system's already.
  if constexpr (host::pathsep == '\\') return name;
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = host::pathsep;
  return path;
}

std::string_view filepart(std::string_view name) {
  for (std::string_view::size_type i = name.size(); i > 0; --i)
    if (isdossep(name[i - 1])) return name.substr(i);
  return name;
}

std::string_view dirpart(std::string_view name) {
  for (std::string_view::size_type i = name.size(); i > 0; --i)
    if (isdossep(name[i - 1])) return name.substr(0, i - 1);
  return ".";
}
