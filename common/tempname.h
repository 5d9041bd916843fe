// Names for temporary files in the 8.3 form.
#ifndef COMMON_TEMPNAME_H
#define COMMON_TEMPNAME_H

#include <cstdint>
#include <cstdio>
#include <string>

/// A new name in `dir` (empty: the current directory) made of `prefix`
/// (at most 7 characters), the process-wide stem and `ext` (with its dot).
/// The name is only chosen: no file of that name existed when it was made.
std::string tempname(const std::string& dir, const std::string& prefix,
                     const std::string& ext);

/// Makes a name with tempname and creates the file exclusively (mode 0600);
/// when the name is taken meanwhile, the next name is tried. The name is
/// marked as this run's before the file is made. Returns the open stream
/// and the name, or nullptr with `err` holding the errno of the failed
/// creation (the name that failed is left in `name`).
std::FILE* createtempfile(const std::string& dir, const std::string& prefix,
                          const std::string& ext, std::string& name, int& err);

/// Removes a temporary file and its mark; false when the file could not
/// be removed (the mark goes all the same).
bool removetempfile(const std::string& name);

/// Hooks for tests: the clock and the existence test tempname uses, and a
/// way to forget the stem so the next call starts afresh.
struct tempnamehooks {
  void (*clock)(std::uint32_t& seconds, std::uint32_t& millis);
  bool (*exists)(const std::string& name);
};
void settempnamehooks(const tempnamehooks& hooks);
void resettempname();

#endif
