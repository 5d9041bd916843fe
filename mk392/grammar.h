// Target, rule, command and macro records; macros and their expansion; the
// makefile reader; the built-in functions.
#ifndef MK392_GRAMMAR_H
#define MK392_GRAMMAR_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <vector>

#include "host.h"

using host::filetime_t;
using host::NOTIME;

/// White space of the makefile language: space, tab, newline, vertical
/// tab, form feed and carriage return (nothing above 127).
constexpr bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ---- Records --------------------------------------------------------------

struct keptrecord;
struct rule;

struct target {
  std::string name;
  filetime_t time = NOTIME;
  target* next = nullptr;
  /// The rule of its name (the one findrule gives), null when none: a
  /// walk goes from a dependency's record to its rule without a lookup.
  rule* r = nullptr;
  /// What the state of the directory's builds remembers of it (.KEEPSTATE),
  /// kept here when the state is loaded.
  const keptrecord* kept = nullptr;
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
  std::vector<target*> deps;        ///< empty: none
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
// rule and command lists in the run's records (mk->records), the macros in
// what the run shares with its nested runs (mk->shared.macrolist).

target* findtarget(const std::string& name);
target* addtarget(std::string_view name);
rule* findrule(const std::string& name);
rule* addrule(const std::string& name);
/// A new command record from a command line: leading white space and the
/// prefixes '+', '-', '@' are decoded.
command* addcommand(const std::string& line);
macro* shadowmacro(macro* m, const std::string* value);
/// A new macro record without a value at the head of the macro list (the
/// first lookup of a name).
macro* newmacro(const std::string& name, bool fixed);

// ---- Macros ---------------------------------------------------------------

/// The record of `name`, made if there is none (its value from the
/// environment on first lookup). Ends the run on a loop.
macro* lookupmacro(const std::string& name, bool fixed);
void setmacro(const std::string& name, const std::string& value, bool fixed);
/// 1 when `line` held '=' and was taken as a definition, else 0.
int definemacro(const std::string& line, bool fixed);
/// `text` fully expanded. `self`: the macro being defined (nullptr: none).
std::string expand(const std::string& text, const std::string* self = nullptr);
/// `text` fully expanded, appended to `out` (whose room is reused).
void expandappend(std::string& out, const std::string& text);
/// "$(name)", "${name}" or "$name" for closer ')', '}' or 0.
std::string macroref(const std::string& name, char closer);
void exportmacro(const std::string& name);
/// The macro has a value: a target's local macro, or the table's record
/// (looked up as a reference would be).
bool macrodefined(const std::string& name);
/// The value of the macro (looked up with fixed 0, so a name not yet known
/// takes the environment's value); false when it has none.
bool macrovalue(const std::string& name, std::string& value);

// ---- Makefile reader ------------------------------------------------------

/// Reads a whole makefile into the records and closes the stream. 0 when
/// `stream` is null, else 1. Every error ends the run.
int readmakefile(std::FILE* stream, const std::string& name);

// ---- Built-in functions ---------------------------------------------------

/// The result of the call text "name arguments..." (already expanded).
std::string callfunction(const std::string& text);

#endif
