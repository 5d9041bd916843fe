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
