// What the result cache keeps for a target, in the forms its stores hold.
//
// An action result is the message of the remote caches' protocol
// (ActionResult of build.bazel.remote.execution.v2, in the protocol-buffer
// wire form), so that a server that checks what it is given takes it: the
// files a target's commands made, each a relative name, the SHA-256 and
// size of its content (a "cas" entry) and whether it is executable.
//
// A target's first key (its command lines and declared dependencies, see
// cache_run.h) leads to a manifest, kept in an action result's stdout_raw:
// the earlier results of those commands, each with the files they read,
// the places they found nothing, the environment variables and programs
// they used, and the second key under which that result is kept. The one
// whose files match what is there now is the result.
#ifndef MK392_CACHE_ENTRY_H
#define MK392_CACHE_ENTRY_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A file of an action result.
struct cachedfile {
  std::string path;  ///< relative to the makefile's directory
  std::string hash;  ///< SHA-256 of its content
  std::uint64_t size = 0;
  bool executable = false;
  bool operator==(const cachedfile&) const = default;
};

/// The parts of an action result the cache uses.
struct actionresult {
  std::vector<cachedfile> files;
  int exitcode = 0;
  std::string stdoutraw;
};

/// The message in its wire form.
std::string encoderesult(const actionresult& r);
/// Reads the wire form; fields it does not use are passed over. False when
/// the bytes are no such message.
bool decoderesult(std::string_view bytes, actionresult& r);

/// One earlier result in a manifest.
struct cachevariant {
  enum kind : char { read = 'r', absent = 'a', env = 'e', program = 'p' };
  struct input {
    kind what;
    std::string hash;  ///< "-" for a file that was not there, a variable not set
    std::string name;
    bool operator==(const input&) const = default;
  };
  std::string key;  ///< the second key, under which the result is kept
  std::vector<input> inputs;
  bool operator==(const cachevariant&) const = default;
};

/// A manifest: the newest variant first.
struct cachemanifest {
  std::vector<cachevariant> variants;
  /// Puts `v` first; one of the same key goes, and no more than `most` stay.
  void add(cachevariant v, std::size_t most = 8);
};

std::string encodemanifest(const cachemanifest& m);
/// False when the text is no manifest.
bool decodemanifest(std::string_view text, cachemanifest& m);

#endif
