// File names written in DOS form, as the host's file system knows them.
#ifndef COMMON_DOSNAME_H
#define COMMON_DOSNAME_H

#include <string>
#include <string_view>

/// The name under which the file system finds the file that a makefile,
/// a command line or an argument file names `name`. Names written for DOS
/// separate directories with '\'; this host's separator stands in their
/// place. The name as written stays what the programs compare, store and
/// show; only the question to the file system uses this one.
std::string hostpath(const std::string& name);

/// The characters that end a directory or drive part in the names the
/// programs are given: '\', '/' and ':'.
constexpr char dosseparators[] = "\\/:";
static_assert(sizeof dosseparators == 4, "isdossep compares three characters");

/// True for one of dosseparators.
constexpr bool isdossep(char c) {
  /// Compared one by one: this runs for each character of a name when
  /// the local macros take its parts.
  return c == dosseparators[0] || c == dosseparators[1] || c == dosseparators[2];
}

/// The part of a name after its last separator (all of it when it has
/// none).
std::string_view filepart(std::string_view name);

/// The part of a name before its last separator; "." when it has none.
std::string_view dirpart(std::string_view name);

#endif
