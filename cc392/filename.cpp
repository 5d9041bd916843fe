/*
 * Cuts off the directory before looking for the ".", so "dir.d/plain" with ".obj" gives
 * "plain.obj".
 */
#include "filename.h"

#include "dosname.h"

std::string base_ext(const std::string& path, const std::string& ext) {
  std::string::size_type sep = path.find_last_of(dosseparators);
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  std::string::size_type dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ext;
}
