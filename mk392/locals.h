// The local macros of a target: $* $< $@ $? $! and their D and F forms,
// defined before its commands run. Their records are found once per run
// and then defined in place, since a large build defines them for every
// target.
#ifndef MK392_LOCALS_H
#define MK392_LOCALS_H

#include <string>
#include <string_view>

#include "grammar.h"

/// The local macros, in the order setlocals defines them.
enum localslot {
  stemslot, stemfileslot, stemdirslot,
  sourceslot, sourcefileslot, sourcedirslot,
  nameslot, namefileslot, namedirslot,
  newerslot, newerfilesslot,
  allslot, allfilesslot,
  localslots,
};

/// The name of each local macro ("*", "*F", "*D", "<", ...).
extern const char* const localnames[localslots];

/// The local macro a reference names, or localslots for any other name.
localslot localof(std::string_view name);

/// The record the current run defines the local macro in: its own level's
/// (a shadow of an outer run's record, made once), or nullptr when the
/// command line fixed it (a definition then changes nothing).
macro* localrecord(localslot s);

/// Defines the local macro as setmacro would.
void setlocal(localslot s, std::string_view value);

/// Defines the macro X and its F and D forms (X one of $*, $<, $@) from
/// `value`: the file part after the last separator, the directory part
/// before it, "." without one.
void setlocalparts(localslot x, std::string_view value);

/// $(MK392_DEPFILE): in the expansion of a command that has a report file
/// of its own (.KEEPSTATE), the file's name, so that a program started
/// without a shell can be told where to report; everywhere else the null
/// file, so that such a command reports nowhere and its line reads the
/// same from one run to the next. The environment's value is not taken.
void definereportmacro();

/// While it lives, $(MK392_DEPFILE) is `name` (nothing changes when it is
/// empty, or when the command line defined the macro).
class reportmacro {
 public:
  explicit reportmacro(const std::string& name);
  ~reportmacro();
  reportmacro(const reportmacro&) = delete;
  reportmacro& operator=(const reportmacro&) = delete;

 private:
  macro* m = nullptr;
  bool hadvalue = false;
  std::string held;
};

#endif
