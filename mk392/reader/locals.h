// The local macros of a target: $* $< $@ $? $! and their D and F forms,
// defined before its commands run. They are a scope of their own, looked
// up before the macro table: defining them for every target of a large
// build is then a few assignments, and a target of a parallel build keeps
// its values in a scope of its own while other targets' are defined.
#ifndef MK392_LOCALS_H
#define MK392_LOCALS_H

#include <string>
#include <string_view>

#include "localscope.h"
#include "records.h"

struct readrun;

/// The value a local macro of the run's scope has for `name`;
/// null when `name` is no local macro or the scope gives it no value (the
/// macro table then answers).
const std::string* localvalue(readrun& run, std::string_view name);

/// While it lives, `scope` is the run's scope of local macros,
/// in front of the one that was (its `outer`).
class usinglocals {
 public:
  usinglocals(readrun& run, localscope& scope);
  ~usinglocals();
  usinglocals(const usinglocals&) = delete;
  usinglocals& operator=(const usinglocals&) = delete;

 private:
  readrun& run;
  localscope* before;
};

/// Defines the local macro in `scope` (by default the run's own)
/// unless the command line fixed it (a definition then changes nothing).
void setlocal(readrun& run, localslot s, std::string_view value);
void setlocal(readrun& run, localscope& scope, localslot s, std::string_view value);

/// Defines the macro X and its F and D forms (X one of $*, $<, $@) from
/// `value`.
void setlocalparts(readrun& run, localslot x, std::string_view value);
void setlocalparts(readrun& run, localscope& scope, localslot x, std::string_view value);

/// The local macros that an expansion of `text` can reach, one bit for
/// each slot (1u << slot): those it names itself. A reference to anything
/// else (a macro of the table, a function, a computed name) may reach any
/// of them, and so gives every bit, as does a text the expander refuses.
unsigned localuses(std::string_view text);
inline constexpr unsigned alllocaluses = (1u << localslots) - 1;

/// The file part of each word of `list`, each followed by one blank.
std::string filesof(const std::string& list);

/// Defines $? (`newer`) and $! (`all`) and their F forms in `scope`.
void setdeplocals(readrun& run, localscope& scope, const std::string& newer, const std::string& all);

/// A definition of `name` in the macro table (a makefile's): a local
/// macro of that name takes its value from the table again.
void tablelocal(readrun& run, std::string_view name);

/// $(MK392_DEPFILE): in the expansion of a command that has a report file
/// of its own (.KEEPSTATE), the file's name, so that a program started
/// without a shell can be told where to report; everywhere else the null
/// file, so that such a command reports nowhere and its line reads the
/// same from one run to the next. The environment's value is not taken.
void definereportmacro(readrun& run);

/// While it lives, $(MK392_DEPFILE) is `name` (nothing changes when it is
/// empty, or when the command line defined the macro).
class reportmacro {
 public:
  reportmacro(readrun& run, const std::string& name);
  ~reportmacro();
  reportmacro(const reportmacro&) = delete;
  reportmacro& operator=(const reportmacro&) = delete;

 private:
  macro* m = nullptr;
  bool hadvalue = false;
  std::string held;
};

#endif
