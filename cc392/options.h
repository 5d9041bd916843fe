// The table of options and controls, and the code that walks it.
#ifndef CC392_OPTIONS_H
#define CC392_OPTIONS_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "strlist.h"

struct drv_run;
struct drv_settings;

/// The phase lists an entry routes to.
enum phase_bits : unsigned {
  P_C = 1u << 0,     ///< copts
  P_M = 1u << 1,     ///< mopts
  P_A = 1u << 2,     ///< aopts
  P_L = 1u << 3,     ///< lopts
  P_LOC = 1u << 4,   ///< locopts
  P_HEX = 1u << 5,   ///< hexopts
  P_IEEE = 1u << 6,  ///< ieeeopts
  P_SREC = 1u << 7,  ///< srecopts
};

/// How an entry takes its argument from the rest after its name.
enum class arg_form : unsigned char {
  none,      ///< no rest (with `joined`: or a rest not starting with a letter)
  attached,  ///< a non-empty rest
  either,    ///< a non-empty rest, or else the next argument word
};

struct option_entry {
  const char* name;         ///< must begin the argument (case matters)
  const char* replacement;  ///< handed on instead of `name`; nullptr: `name`
  unsigned phases;          ///< phase_bits
  arg_form argform;
  bool joined;              ///< hand on the word followed by the argument
  bool special;             ///< the driver acts on it (special_option)
};

/// The entries: 59 options, then 44 macro preprocessor, 136 assembler and
/// 187 linker and locator controls; ended by an entry without a name.
constexpr int OPTION_ENTRIES = 426;
extern const option_entry option_table[OPTION_ENTRIES + 1];

/// An entry that accepts an argument, and the argument it takes.
struct option_hit {
  const option_entry* entry;
  std::string argument;
};

/// What the table makes of one argument. No hit and no `missing`: no
/// entry accepts it.
struct option_match {
  std::vector<option_hit> hits;            ///< in table order
  const option_entry* missing = nullptr;   ///< needed a next word; none came
};

/// The entries that accept `arg`. An "either" entry with an empty rest
/// takes the word `next` gives; `next` is asked at most once, and only
/// when such an entry is reached. Nothing is routed or acted on, so the
/// driver and the tools that read its command lines decide alike.
option_match match_entries(
    const std::string& arg,
    const std::function<std::optional<std::string>()>& next);
/// The same, into `match` (its room kept from an earlier argument).
void match_entries(const std::string& arg,
                   const std::function<std::optional<std::string>()>& next,
                   option_match& match);

/// The message for an argument that no entry accepts; its "%s" is the
/// argument.
const char* unmatched_message(const std::string& arg);

/// The message for an "either" entry at the end of the arguments; its
/// "%s" is the entry's name.
constexpr const char* MISSING_ARGUMENT = "missing argument at option \"%s\"";

/// Matches `arg` against every entry, routes it to the phase lists of
/// `run` and acts on it; fatal when no entry accepts it.
void match_option(drv_run& run, const std::string& arg);

/// The word `entry` hands on for `argument`.
std::string option_word(const option_entry& entry, const std::string& argument);

/// Appends the word `entry` hands on for `argument` to `list`.
void route_option(liststore& store, strlist& list, const option_entry& entry,
                  const std::string& argument);

/// The driver's own action for an entry with `special`.
void special_option(drv_run& run, const std::string& name, const std::string& argument);

/// The usage text.
void print_usage(std::FILE* stream);

#endif
