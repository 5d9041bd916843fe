// Target, rule, command and macro records and the lists that hold them.
#ifndef MK392_RECORDS_H
#define MK392_RECORDS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <vector>

#include "deplist.h"
#include "host.h"

using host::filetime_t;
using host::NOTIME;

/// White space of the makefile language: space, tab, newline, vertical
/// tab, form feed and carriage return (nothing above 127).
constexpr bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ---- Records --------------------------------------------------------------

struct rule;

struct target {
  std::string name;
  filetime_t time = NOTIME;
  target* next = nullptr;
  /// The rule of its name (the one findrule gives), null when none: a
  /// walk goes from a dependency's record to its rule without a lookup.
  rule* r = nullptr;
  /// What the state of the directory's builds remembers of it (.KEEPSTATE),
  /// kept here when the state is loaded: the engine's record, which the
  /// records do not look into.
  const void* kept = nullptr;
  /// The walk a frame of which, deep in its stack, makes it (walk.h);
  /// null when none does. Each walk sees only its own marks.
  const void* beingmade = nullptr;
};

struct command {
  std::string text;
  bool noecho = false;    ///< '@': not printed before it runs
  bool noerror = false;   ///< '-': a nonzero exit status is ignored
  bool useshell = false;  ///< '+': runs through the command interpreter
  command* next = nullptr;
};

struct rule {
  rule* next = nullptr;
  target* targ = nullptr;           ///< the target of the same name
  deplist deps;                     ///< empty: none
  std::vector<command*> cmds;       ///< empty: none
};

struct macro {
  int busy = 0;
  std::string name;
  bool hasvalue = false;  ///< false: the macro has no value
  std::string value;
  macro* next = nullptr;
  bool fixed = false;  ///< from the command line, or the environment under -e
  int level = 0;
  macro* shadowed = nullptr;  ///< the outer record this one shadows
};

// The lists and their indexes live in the run state (state.h): the target,
// rule and command lists in the run's records (run.records), the macros in
// what the run shares with its nested runs (run.shared.macrolist).

class makerun;

target* findtarget(makerun& run, const std::string& name);
target* addtarget(makerun& run, std::string_view name);
rule* findrule(makerun& run, const std::string& name);
rule* addrule(makerun& run, const std::string& name);
/// A new command record from a command line: leading white space and the
/// prefixes '+', '-', '@' are decoded.
command* addcommand(makerun& run, const std::string& line);
macro* shadowmacro(makerun& run, macro* m, const std::string* value);
/// A new macro record without a value at the head of the macro list (the
/// first lookup of a name).
macro* newmacro(makerun& run, const std::string& name, bool fixed);

#endif
