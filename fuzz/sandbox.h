// The world a fuzz input runs in: files served from memory, a private
// temporary directory that must be empty again after every input, and no
// child processes.
//
// The programs open makefiles and argument files with fopen, make and
// remove files with open, unlink and utimensat, start children with vfork and
// execve and join standard error to standard output with dup2. This library defines
// those functions itself: while an input runs they stay inside the
// sandbox; outside it they pass through to the C library.
#ifndef FUZZ_SANDBOX_H
#define FUZZ_SANDBOX_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sandbox {

/// One "=== file NAME" section of an input.
struct memfile {
  std::string name;
  std::string text;
};

/// An input split into its parts. The text before the first section line
/// is `head`; a line "=== file NAME" starts a file, "=== args" a line of
/// words, "=== env NAME" a variable whose value is the section's text.
struct input {
  std::string head;
  std::vector<memfile> files;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
};
input split(const char* data, std::size_t size);

/// Splits a line at blanks and tabs (empty words are dropped).
std::vector<std::string> words(const std::string& line);

/// Once per process: a fresh TMPDIR and working directory, standard input
/// from /dev/null.
void init(const char* prefix);

/// Starts an input: the working directory becomes the sandbox's, the
/// environment only what the programs need (TMPDIR, HOME, COPYRIGHT,
/// LC_ALL, a PATH that finds nothing; the input's own variables are set
/// after this); `files` become readable by name; every other name opens
/// only below the sandbox's TMPDIR; at most `maxopens` opens succeed (a stand-in for
/// the descriptor limit: each nested run opens one or two files, so
/// nesting ends after a few levels, before a makefile that hands its own
/// MAKEFLAGS on twice has doubled its command lines beyond memory).
void begin(const std::vector<memfile>& files, int maxopens = 6);

/// Ends an input: restores the working directory and the environment of
/// the fuzzer, and aborts when the input left a file in TMPDIR. (A
/// stream left open is a leak, which the leak checker reports.)
void end();

/// Reports a fault the sanitizers cannot see and aborts, so that the
/// fuzzer keeps the input.
[[noreturn]] void finding(const std::string& what);

}  // namespace sandbox

#endif
