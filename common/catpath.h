// Joining a directory and a path.
#ifndef COMMON_CATPATH_H
#define COMMON_CATPATH_H

#include <string>

/// Joins `dir` and `path`, resolving the "./" and "../" components of
/// `path` against `dir`; the result uses the host's separator.
std::string catpath(const std::string& dir, const std::string& path);

#endif
