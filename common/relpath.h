// The directory the running program was started from.
#ifndef COMMON_RELPATH_H
#define COMMON_RELPATH_H

#include <string>

/// With `rel`: catpath(directory of the program, rel). Without (nullptr):
/// the directory of the program itself, with its trailing separator, or
/// the empty text for the current directory. `name` is word 0 of the
/// command line (nullptr or empty: `defname`).
std::string relpath(const char* name, const char* defname, const char* rel);

/// For tests: the test for a candidate file found through PATH
/// (nullptr: a file that exists and is not a directory).
void setrelpathexists(bool (*exists)(const std::string& name));

#endif
